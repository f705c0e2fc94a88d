#pragma once
// The Sequence Editor: a tool window beside Expert Mode that edits the sequence as
// a row of message numbers, one per cell. Closing it writes the sequence back
// and hides it, unless a number is beyond what the sequencer can address.
#include <QWidget>

class QPushButton;

namespace tw {

class CellRowGrid;
class Prompter;

class TfrmSequenceEditor : public QWidget {
    Q_OBJECT
public:
    TfrmSequenceEditor(Prompter& prompter, QWidget* owner);

    // Fills the cells from the sequence text (an empty text leaves them as they
    // were) and shows the editor.
    void FormShow(const QString& sequence);
    // Hides the editor without writing back: the sequence was replaced.
    void discard();
    void btnCloseClick();

signals:
    void sequenceEdited(const QString& sequence);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the sequence back; false (and the limit message) when a cell is too big.
    bool writeBack();

    Prompter& prompter_;
    CellRowGrid* grdSequencer_ = nullptr;
};

} // namespace tw

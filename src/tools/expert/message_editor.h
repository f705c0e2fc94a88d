#pragma once
// The Message Editor: a tool window beside Expert Mode that edits one message row
// (address, direction, tokens in a cell per token, stop, delay, notes), with
// buttons that put trigger and restart tokens into the current cell. Closing it
// writes the row back and hides it; it is reused for the next row.
#include "tools/expert/expert_tokens.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tw {

class CellRowGrid;

class TfrmEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditor(QWidget* owner);

    // Fills the controls from message number n (the row with the given identity)
    // and shows the editor.
    void FormShow(int number, std::uint64_t rowId, const expert::MessageFields& row);
    [[nodiscard]] std::uint64_t rowId() const { return rowId_; }
    // The row as the controls describe it now.
    [[nodiscard]] expert::MessageFields result() const;
    // Hides the editor without writing back: its row is gone.
    void discard();

    void btnCloseClick();
    void spnBytesChange(int count);
    void insertToken(const QString& token);

signals:
    // The editor closed: the row it was shown for becomes this.
    void rowEdited(std::uint64_t rowId, const expert::MessageFields& row);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QPushButton* tokenButton(const char* name, const QString& caption, const QString& token);

    QLineEdit* edtAddress_ = nullptr;
    QComboBox* cmbRW_ = nullptr;
    QComboBox* cmbStop_ = nullptr;
    QSpinBox* spnBytes_ = nullptr;
    QLineEdit* edtDelay_ = nullptr;
    QLineEdit* edtNotes_ = nullptr;
    CellRowGrid* grdWrite_ = nullptr;
    QString delayBeforeEdit_;
    std::uint64_t rowId_ = 0;
};

} // namespace tw

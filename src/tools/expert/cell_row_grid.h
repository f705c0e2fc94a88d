#pragma once
// One editable row of two-character cells under a numbered header, as the Message
// and Sequence Editors use it. Keys pass the grid's filter before they reach a
// cell, cells show upper case, and Tab may complete the cell it leaves.
#include <QTableWidget>
#include <functional>

namespace tw {

class CellRowGrid : public QTableWidget {
    Q_OBJECT
public:
    // true: the key may go to the cell.
    using KeyFilter = std::function<bool(const QKeyEvent&)>;
    using Completion = std::function<QString(const QString&)>;

    CellRowGrid(const QString& objectName, int cells, QWidget* parent = nullptr);

    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }
    // Run on the cell that Tab leaves.
    void setTabCompletion(Completion completion) { completion_ = std::move(completion); }

    // Columns numbered "1", "2", ...; cells past the new count are dropped.
    void setCellCount(int count);
    [[nodiscard]] int cellCount() const { return columnCount(); }
    [[nodiscard]] QString cell(int i) const;
    void setCell(int i, const QString& text);
    [[nodiscard]] QStringList cells() const;
    void clearCells();
    // The cell the token buttons write to: the one last clicked, else the first.
    [[nodiscard]] int currentCell() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CellDelegate;
    [[nodiscard]] bool keyPasses(const QKeyEvent& event) const;
    void completeCurrent();

    KeyFilter keyFilter_;
    Completion completion_;
};

} // namespace tw

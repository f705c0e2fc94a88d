#pragma once
// The memory grid both EEPROM windows share: the hex grid `stgMemory` and the
// character grid `stgText` side by side on a splitter, two views of the
// window's MemoryCells. Typing in either changes both, they scroll together, Tab
// tidies the hex cell it leaves, and the address of the current cell of either
// grid is announced for the window's Byte Address.
#include <QWidget>

#include "memory/memory_cells.h"

class QSplitter;
class QTableView;

namespace tw {

class MemoryGridModel;

class MemoryGrid : public QWidget {
    Q_OBJECT
public:
    // rowHeaderWidth: pixels of the hex grid's row index column.
    MemoryGrid(MemoryCells& cells, TabTidy tabStyle, int rowHeaderWidth, QWidget* parent = nullptr);

    [[nodiscard]] QTableView* hexView() const { return stgMemory_; }
    [[nodiscard]] QTableView* textView() const { return stgText_; }
    [[nodiscard]] MemoryGridModel* hexModel() const { return hexModel_; }
    [[nodiscard]] MemoryGridModel* textModel() const { return textModel_; }
    [[nodiscard]] MemoryCells& cells() const { return cells_; }

    // The grid coordinates of an address, fixed row and column counted: the hex
    // cell of address a is column a mod 16 + 1, row a div 16 + 1; the character
    // cell column a mod 16, row a div 16 + 1.
    struct Cell {
        int row;
        int column;
    };
    [[nodiscard]] static Cell hexCellOf(int address) { return {address / 16 + 1, address % 16 + 1}; }
    [[nodiscard]] static Cell textCellOf(int address) { return {address / 16 + 1, address % 16}; }
    [[nodiscard]] static int addressOfHexCell(Cell cell) { return (cell.row - 1) * 16 + (cell.column - 1); }
    [[nodiscard]] static int addressOfTextCell(Cell cell) { return (cell.row - 1) * 16 + cell.column; }

    // Moves the hex grid's current cell to an address and scrolls it into view
    // (the Go To dialog of the large window).
    void goToAddress(int address);
    // Editing of the hex grid on or off (a verify reads the grid meanwhile).
    void setHexGridEnabled(bool on);

signals:
    // The current cell of either grid moved: the Byte Address follows.
    void currentAddressChanged(int address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpView(QTableView* view, const QString& widestCell);
    void fitWidth(QTableView* view);
    // Moves the other grid's cursor to the same byte without announcing it again.
    void follow(QTableView* view, const QModelIndex& index);
    void syncScroll(QTableView* from, QTableView* to);
    [[nodiscard]] bool tabInHexGrid(bool backwards);
    void leaveGrids(bool backwards);
    [[nodiscard]] bool keyInTextGrid(const QString& text);

    MemoryCells& cells_;
    TabTidy tabStyle_;
    MemoryGridModel* hexModel_;
    MemoryGridModel* textModel_;
    QTableView* stgMemory_;
    QTableView* stgText_;
    QSplitter* splitter_;
    bool following_ = false;
};

}  // namespace tw

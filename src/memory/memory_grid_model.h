#pragma once
// One of the two memory grids as a table model over the window's MemoryCells:
// 16 columns, one row per 16 bytes. The hex grid shows and edits the hex cell
// texts and numbers its rows in hex ("0" .. "FFF"); the character grid shows the
// character cells. Headers stand for the grids' fixed row and column.
#include <QAbstractTableModel>

namespace tw {

class MemoryCells;

class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Hex, Text };
    MemoryGridModel(MemoryCells& cells, Kind kind, QObject* parent = nullptr);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] int addressOf(const QModelIndex& index) const { return index.row() * 16 + index.column(); }
    [[nodiscard]] QModelIndex indexOf(int address) const { return index(address / 16, address % 16); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Hex digits of the row headers: those of the last address, two at least.
    [[nodiscard]] int rowHeaderDigits() const;

private:
    void cellsChanged(int first, int last);

    MemoryCells& cells_;
    Kind kind_;
};

}  // namespace tw

/*
 * Presents the window's MemoryCells as a 16-column table, one of two kinds picked at construction.
 * Both the display and edit roles return the same text, hex or character depending on the kind.
 * Only the hex kind accepts edits, which go to MemoryCells::editHexText. A change to the cells
 * reaches the views as dataChanged over the rows it touched. Row headers hold each row's first
 * address, zero-padded to a width that follows the cell count.
 */
#include "memory/memory_grid_model.h"

#include <algorithm>

#include "memory/memory_cells.h"

namespace tw {

MemoryGridModel::MemoryGridModel(MemoryCells& cells, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), cells_(cells), kind_(kind)
{
    connect(&cells_, &MemoryCells::cellsChanged, this, &MemoryGridModel::cellsChanged);
}

int MemoryGridModel::rowCount(const QModelIndex& parent) const
{
    // Integer division: 256 cells give 16 rows.
    return parent.isValid() ? 0 : cells_.size() / 16;
}

int MemoryGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 16;
}

QVariant MemoryGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return kind_ == Kind::Hex ? cells_.hexText(addressOf(index)) : cells_.charText(addressOf(index));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

bool MemoryGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The character model, and any role other than EditRole, refuse the edit and return false.
    if (kind_ != Kind::Hex || role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    cells_.editHexText(addressOf(index), value.toString());
    return true;
}

QVariant MemoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    // Columns "0" to "F"; rows by the address of their first byte, with as many
    // digits as the last address has ("1A50" in a 64 KB grid, "F0" in 256 bytes).
    if (orientation == Qt::Horizontal)
        return QString::number(section, 16).toUpper();
    // Padded to rowHeaderDigits: row section 5 of a 64 KB grid is address 80, shown as "0050".
    return QStringLiteral("%1").arg(section * 16, rowHeaderDigits(), 16, QLatin1Char('0')).toUpper();
}

int MemoryGridModel::rowHeaderDigits() const
{
    // The floor of 0xFF keeps at least two digits: 256 cells give 0xFF and 2 digits, 65536 give
    // 0xFFFF and 4, and 16 or even 0 cells still give 2.
    const int last = std::max(cells_.size() - 1, 0xFF);
    return static_cast<int>(QString::number(last, 16).size());
}

Qt::ItemFlags MemoryGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Characters are typed through the grid's own key handling, not an editor.
    if (kind_ == Kind::Hex)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void MemoryGridModel::cellsChanged(int first, int last)
{
    const int firstRow = first / 16;
    const int lastRow = last / 16;
    // Within one row only the changed columns are reported. Across rows the full width of every
    // row in between is reported: bytes 14 to 17 give rows 0 to 1, columns 0 to 15.
    if (firstRow == lastRow)
        emit dataChanged(index(firstRow, first % 16), index(lastRow, last % 16), {Qt::DisplayRole, Qt::EditRole});
    else
        emit dataChanged(index(firstRow, 0), index(lastRow, 15), {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace tw

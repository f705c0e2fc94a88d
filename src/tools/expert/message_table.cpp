/*
 * Holds the Expert Mode message list as a vector of rows, each with a lasting id, a shown number,
 * a Start text and the message fields, and serves them read-only to views through the item-model
 * overrides. Insert, delete and compact wrap the vector edit in begin/end row calls and then call
 * renumber(), which rewrites every number and Start cell. reset() and load() rebuild the whole
 * vector inside a model reset. Ids come from nextId_, which only counts up, so rowOfId() finds a
 * row after others moved and returns -1 once it is gone.
 */
#include "tools/expert/message_table.h"

#include <array>

namespace tw::expert {

namespace {

// Indexed by Column value; headerData() checks the section range before at().
constexpr std::array<const char*, MessageTable::ColumnCount> kTitles { "Msg #", "Start", "Address", "R/W", "Data",
    "Stop?", "Delay", "Notes" };

// Shown in every row's Start cell after newRow() or renumber(); clearMessage() empties it.
const QString kStart = QStringLiteral("ST");

} // namespace

MessageTable::MessageTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Starts with kInitialRows (32) empty, numbered rows, so a view has a full list before
    // anything is loaded.
    reset(kInitialRows);
}

int MessageTable::rowCount(const QModelIndex& parent) const
{
    // Flat table: only the invisible root has rows, so any valid parent reports 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MessageTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MessageTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // at() throws on a row outside the vector rather than reading past it.
    const Row& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case MsgNo:
        return row.number;
    case Start:
        return row.start;
    case Address:
        return row.fields.address;
    case RW:
        return row.fields.rw;
    case Data:
        return row.fields.data;
    case Stop:
        return row.fields.stop;
    case Delay:
        return row.fields.delay;
    case Notes:
        return row.fields.notes;
    default:
        return {};
    }
}

QVariant MessageTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Vertical header counts from 1 by place, e.g. section 0 shows 1, matching the Msg # text that
    // renumber() writes.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(kTitles.at(static_cast<std::size_t>(section)));
}

Qt::ItemFlags MessageTable::flags(const QModelIndex& index) const
{
    // There is no ItemIsEditable flag: cells change only through setFields, setDataText and the
    // list actions.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void MessageTable::setFields(int row, const MessageFields& fields)
{
    rows_.at(static_cast<std::size_t>(row)).fields = fields;
    // Msg # and Start are not part of the fields, so the changed block runs from Address to Notes.
    emit dataChanged(index(row, Address), index(row, Notes));
}

void MessageTable::setDataText(int row, const QString& data)
{
    rows_.at(static_cast<std::size_t>(row)).fields.data = data;
    emit dataChanged(index(row, Data), index(row, Data));
}

int MessageTable::rowOfId(std::uint64_t id) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

MessageTable::Row MessageTable::newRow(int place)
{
    // Takes a fresh id and shows place + 1 as the number, e.g. place 0 gives "1"; the fields start
    // empty.
    return Row { nextId_++, QString::number(place + 1), kStart, {} };
}

void MessageTable::renumber()
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Also puts "ST" back in rows emptied by clearMessage(); one dataChanged covers the
        // adjacent Msg # and Start columns of every row.
        rows_[i].number = QString::number(i + 1);
        rows_[i].start = kStart;
    }
    if (!rows_.empty())
        emit dataChanged(index(0, MsgNo), index(rowCount() - 1, Start));
}

void MessageTable::insertAfter(int row)
{
    // The new row's place; e.g. row 3 puts it at index 4 and shifts the old index 4 down, and row
    // -1 inserts at the top.
    const int at = row + 1;
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, newRow(at));
    endInsertRows();
    renumber();
}

void MessageTable::removeMessage(int row)
{
    // With one row left the row is emptied instead of removed, so the model never has zero rows.
    if (rows_.size() <= 1) {
        clearMessage(row);
        renumber();
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    renumber();
}

void MessageTable::clearMessage(int row)
{
    Row& r = rows_.at(static_cast<std::size_t>(row));
    r.start.clear();
    r.fields = {};
    emit dataChanged(index(row, Start), index(row, Notes));
}

void MessageTable::compact()
{
    // Walks from the bottom so an erase does not shift rows still to be checked; empty rows in the
    // middle go too, and the size test keeps one row even when all are empty.
    for (int row = rowCount() - 1; row >= 0 && rows_.size() > 1; --row) {
        if (!rows_[static_cast<std::size_t>(row)].fields.isEmpty())
            continue;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
    }
    renumber();
}

void MessageTable::reset(int count)
{
    beginResetModel();
    rows_.clear();
    // nextId_ is not reset, so ids from before never match a new row.
    for (int i = 0; i < count; ++i)
        rows_.push_back(newRow(i));
    endResetModel();
}

void MessageTable::load(const std::vector<MessageFields>& messages)
{
    beginResetModel();
    rows_.clear();
    for (const MessageFields& fields : messages) {
        rows_.push_back(newRow(static_cast<int>(rows_.size())));
        rows_.back().fields = fields;
    }
    // An empty list still gets one empty row, keeping the one-row rule removeMessage() relies on.
    if (rows_.empty())
        rows_.push_back(newRow(0));
    endResetModel();
}

std::vector<MessageFields> MessageTable::messages() const
{
    // Copies the fields in row order; numbers, Start texts and ids are left out.
    std::vector<MessageFields> all;
    all.reserve(rows_.size());
    for (const Row& row : rows_)
        all.push_back(row.fields);
    return all;
}

} // namespace tw::expert

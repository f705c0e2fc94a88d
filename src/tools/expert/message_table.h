#pragma once
// The Expert Mode message list as an item model: one row per message, columns
// "Msg #", "Start", "Address", "R/W", "Data", "Stop?", "Delay", "Notes". The
// cells are not edited in place; rows change through the list actions here, the
// Message Editor and Open. Every row keeps an identity, so an editor opened for a
// row writes back to that row even when rows were inserted or removed meanwhile.
#include "tools/expert/expert_tokens.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

namespace tw::expert {

class MessageTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MsgNo, Start, Address, RW, Data, Stop, Delay, Notes, ColumnCount };
    static constexpr int kInitialRows = 32;

    explicit MessageTable(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows count from 0 here; the window shows them from 1.
    [[nodiscard]] const MessageFields& fields(int row) const { return rows_.at(static_cast<std::size_t>(row)).fields; }
    [[nodiscard]] QString startText(int row) const { return rows_.at(static_cast<std::size_t>(row)).start; }
    void setFields(int row, const MessageFields& fields);
    void setDataText(int row, const QString& data);
    [[nodiscard]] std::uint64_t rowId(int row) const { return rows_.at(static_cast<std::size_t>(row)).id; }
    // The row that has the identity now, or -1 when it was removed.
    [[nodiscard]] int rowOfId(std::uint64_t id) const;

    // The list actions. Insert, delete and compact renumber: every row's Start
    // shows "ST" again.
    void insertAfter(int row);
    // The last row left is emptied instead: the list always has one message.
    void removeMessage(int row);
    // Empties Start and the message fields.
    void clearMessage(int row);
    // Removes empty rows from the bottom up while more than one row is left.
    void compact();
    // count empty rows, numbered.
    void reset(int count = kInitialRows);
    // One row per message, at least one row.
    void load(const std::vector<MessageFields>& messages);
    [[nodiscard]] std::vector<MessageFields> messages() const;

private:
    struct Row {
        std::uint64_t id = 0;
        QString number; // kept in step with the row's place by renumber()
        QString start;
        MessageFields fields;
    };
    [[nodiscard]] Row newRow(int place);
    void renumber();

    std::vector<Row> rows_;
    std::uint64_t nextId_ = 1;
};

} // namespace tw::expert

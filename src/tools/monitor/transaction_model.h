#pragma once
// The bus monitor's rows over the recorder's history: one row a transaction,
// optionally only those at one address. The model looks at the history when
// told to (a timer), so a transfer of thousands of transactions costs the view
// one batch of new rows, not one update a transaction.
#include <QAbstractTableModel>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "bus/monitor/bus_recorder.h"

namespace tw {

class TransactionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Adapter, Address, Transcript, Status, Duration, ColumnCount };

    explicit TransactionModel(const TransactionLog& log, QObject* parent = nullptr);

    // Takes in what the history gained and drops what it lost since the last look.
    void refresh();
    // Only transactions whose address byte, read or write, is this one (8-bit form).
    void setAddressFilter(std::optional<std::uint8_t> address);
    [[nodiscard]] std::optional<std::uint8_t> addressFilter() const { return filter_; }
    // The history's row of a model row.
    [[nodiscard]] std::size_t logRow(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    [[nodiscard]] bool matches(const RecordedTransaction& t) const;
    void rebuild();

    const TransactionLog& log_;
    std::optional<std::uint8_t> filter_;
    std::deque<std::uint64_t> shown_;  // numbers of the transactions shown, counted over the run
    std::uint64_t seen_ = 0;           // the history's total at the last look
    std::uint64_t clears_ = 0;
};

}  // namespace tw

/*
 * Keeps a Qt table model in step with the transaction log without rereading it on every change.
 * Each shown row is stored as a run number, counted from the start of the run, so rows stay
 * meaningful as the log discards its oldest entries. total() minus size() is the run number of the
 * oldest entry still held. refresh() trims the rows the log dropped and appends the ones it
 * gained, while rebuild() starts over after a clear or a filter change. data() turns a run number
 * back into a log index through logRow().
 */
#include "tools/monitor/transaction_model.h"

#include <QDateTime>

#include "services/status_table.h"

namespace tw {

TransactionModel::TransactionModel(const TransactionLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log)
{
    rebuild();
}

bool TransactionModel::matches(const RecordedTransaction& t) const
{
    // Bit 0 is masked on both sides, so a filter of A0 also matches A1 reads. With a filter set, a
    // transaction without an address byte never matches.
    return !filter_ || (t.hasAddress() && (t.address() & 0xFE) == (*filter_ & 0xFE));
}

void TransactionModel::rebuild()
{
    beginResetModel();
    shown_.clear();
    // Run number of the oldest entry the log still holds: for example, a total of 150 with 30 kept
    // gives 120.
    const std::uint64_t first = log_.total() - log_.size();
    for (std::size_t i = 0; i < log_.size(); ++i)
        if (matches(log_.at(i)))
            shown_.push_back(first + i);
    // seen_ and clears_ mark this look, so refresh() only has to handle what comes after it.
    seen_ = log_.total();
    clears_ = log_.cleared();
    endResetModel();
}

void TransactionModel::refresh()
{
    // A clear since the last look is not worked out row by row; the whole list is rebuilt instead.
    if (log_.cleared() != clears_) {
        rebuild();
        return;
    }
    const std::uint64_t first = log_.total() - log_.size();
    std::size_t gone = 0;
    // shown_ is in ascending order, so the rows the log dropped form a leading run.
    while (gone < shown_.size() && shown_[gone] < first)
        ++gone;
    if (gone != 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
        shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(gone));
        endRemoveRows();
    }
    std::vector<std::uint64_t> fresh;
    // When the log overflowed past the last look, the scan starts at first rather than seen_: with
    // seen 100, total 150 and size 30, it scans run numbers 120 to 149.
    for (std::uint64_t n = std::max(seen_, first); n < log_.total(); ++n)
        if (matches(log_.at(static_cast<std::size_t>(n - first))))
            fresh.push_back(n);
    seen_ = log_.total();
    if (fresh.empty())
        return;
    const int from = static_cast<int>(shown_.size());
    beginInsertRows({}, from, from + static_cast<int>(fresh.size()) - 1);
    shown_.insert(shown_.end(), fresh.begin(), fresh.end());
    endInsertRows();
}

void TransactionModel::setAddressFilter(std::optional<std::uint8_t> address)
{
    filter_ = address;
    rebuild();
}

std::size_t TransactionModel::logRow(int row) const
{
    // Run number minus the oldest run number: 125 with total 150 and size 30 gives index 5. at()
    // throws for a row outside shown_.
    return static_cast<std::size_t>(shown_.at(static_cast<std::size_t>(row)) - (log_.total() - log_.size()));
}

int TransactionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TransactionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TransactionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Rows the history dropped since the last look stay until the next refresh.
    if (shown_.at(static_cast<std::size_t>(index.row())) < log_.total() - log_.size())
        return {};
    const RecordedTransaction& t = log_.at(logRow(index.row()));
    switch (index.column()) {
    case Time:
        // startUs is in microseconds. Its milliseconds are formatted through QDateTime in local
        // time, and the remaining three digits are appended, so a start 123456 µs into a second
        // reads ".123456".
        return QDateTime::fromMSecsSinceEpoch(t.startUs / 1000).toString(QStringLiteral("HH:mm:ss.zzz"))
            + QStringLiteral("%1").arg(t.startUs % 1000, 3, 10, QLatin1Char('0'));
    case Adapter:
        return QString::fromStdString(log_.adapterNames().at(t.adapter));
    case Address:
        if (!t.hasAddress())
            return QString();
        // toUpper() runs before the second arg(), so only the hex digits are affected: 0xA1 shows
        // as "A1 R".
        return QStringLiteral("%1 %2")
            .arg(t.address(), 2, 16, QLatin1Char('0'))
            .toUpper()
            .arg((t.address() & 1) ? QStringLiteral("R") : QStringLiteral("W"));
    case Transcript:
        return QString::fromStdString(t.transcript());
    case Status: {
        const QString code = QStringLiteral("%1").arg(t.status, 2, 16, QLatin1Char('0')).toUpper();
        const auto text = statusText(t.status, false, true);
        return text ? code + QStringLiteral("  ") + text->text.trimmed() : code;
    }
    case Duration:
        // Below 10000 µs the count is shown as it is; 12345 µs reads "12.3 ms".
        return t.durationUs < 10000 ? QStringLiteral("%1 µs").arg(t.durationUs)
                                    : QStringLiteral("%1 ms").arg(t.durationUs / 1000.0, 0, 'f', 1);
    default:
        return {};
    }
}

QVariant TransactionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return {};
    // The titles are in the order of the Column enum, and a section outside it gets no title.
    static const char* const titles[] = {"Time", "Adapter", "Address", "Transaction", "Status", "Duration"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

}  // namespace tw

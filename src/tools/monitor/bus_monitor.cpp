/*
 * Builds the Bus Monitor dock: a button row, a hex address filter, a count label and a table view
 * over a TransactionModel built on the recorder's log. A 100 ms timer calls refresh(), which
 * updates the model, keeps the view at the bottom if it already was there and updates the count.
 * Copy and the two saves map view rows to log indices through logRow(), so filtered rows still
 * name the right log entries. Pause and Clear act on the recorder itself.
 */
#include "tools/monitor/bus_monitor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <numeric>

#include "bus/monitor/bus_recorder.h"
#include "bus/monitor/monitor_files.h"
#include "formats/file_io.h"
#include "services/app_context.h"
#include "services/prompter.h"
#include "services/recent_folders.h"
#include "tools/monitor/transaction_model.h"

namespace tw {

namespace {
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}
}  // namespace

BusMonitor::BusMonitor(BusRecorder& recorder, AppContext& context, QWidget* parent)
    : QDockWidget(QStringLiteral("Bus Monitor"), parent), recorder_(recorder), context_(context)
{
    setObjectName(QStringLiteral("dockBusMonitor"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    btnPause_ = namedButton(body, "btnPause", QStringLiteral("&Pause"), QStringLiteral("Stop writing down the bus traffic; the bus works on"));
    btnPause_->setCheckable(true);
    auto* btnClear = namedButton(body, "btnClear", QStringLiteral("C&lear"), QStringLiteral("Forget every transaction shown"));
    auto* filterLabel = new QLabel(QStringLiteral("&Address"), body);
    edtFilter_ = new QLineEdit(body);
    edtFilter_->setObjectName(QStringLiteral("edtFilter"));
    edtFilter_->setPlaceholderText(QStringLiteral("all"));
    // Two hex digits; filterChanged() acts only on that length or on empty text.
    edtFilter_->setMaxLength(2);
    edtFilter_->setToolTip(QStringLiteral("Show only the transactions with this slave address (two hex digits, e.g. A0)"));
    // Four W's wide, leaving a margin around the two digits allowed.
    edtFilter_->setFixedWidth(edtFilter_->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    filterLabel->setBuddy(edtFilter_);
    auto* btnSaveText = namedButton(body, "btnSaveText", QStringLiteral("Save as &Text..."),
                                    QStringLiteral("Save the transactions shown (or the selected ones), one a line"));
    auto* btnExportVcd = namedButton(body, "btnExportVcd", QStringLiteral("Export &VCD..."),
                                     QStringLiteral("Save the transactions shown (or the selected ones) as SCL and SDA waveforms"));
    lblCount_ = new QLabel(body);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    row->addWidget(btnPause_);
    row->addWidget(btnClear);
    row->addSpacing(12);
    row->addWidget(filterLabel);
    row->addWidget(edtFilter_);
    row->addSpacing(12);
    row->addWidget(btnSaveText);
    row->addWidget(btnExportVcd);
    row->addStretch(1);
    row->addWidget(lblCount_);
    layout->addLayout(row);

    model_ = new TransactionModel(recorder.log(), this);
    tblTransactions_ = new QTableView(body);
    tblTransactions_->setObjectName(QStringLiteral("tblTransactions"));
    tblTransactions_->setModel(model_);
    tblTransactions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTransactions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTransactions_->setWordWrap(false);
    tblTransactions_->verticalHeader()->hide();
    // Rows of one height: the view need not measure 100 000 of them.
    tblTransactions_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one text line plus 4 pixels.
    tblTransactions_->verticalHeader()->setDefaultSectionSize(tblTransactions_->fontMetrics().height() + 4);
    QHeaderView* header = tblTransactions_->horizontalHeader();
    const QFontMetrics metrics = tblTransactions_->fontMetrics();
    // Sizes a column to a sample text plus 16 pixels of padding.
    auto width = [&metrics](const char* sample) { return metrics.horizontalAdvance(QString::fromUtf8(sample)) + 16; };
    header->resizeSection(TransactionModel::Time, width("00:00:00.000000"));
    header->resizeSection(TransactionModel::Adapter, width("Simulated bus"));
    header->resizeSection(TransactionModel::Address, width("Address"));
    header->resizeSection(TransactionModel::Transcript, width("S A0 00 Sr A1 [00+] [00+] [00+] [00+] [00] P"));
    header->resizeSection(TransactionModel::Status, width("00  Message sent - Acknowledge ignored"));
    // The last column takes whatever width is left.
    header->setStretchLastSection(true);
    layout->addWidget(tblTransactions_, 1);
    setWidget(body);

    auto* copy = new QAction(QStringLiteral("Copy"), tblTransactions_);
    copy->setShortcut(QKeySequence::Copy);
    // WidgetShortcut: the copy shortcut fires only while the table has focus, leaving the filter
    // edit's own copy alone.
    copy->setShortcutContext(Qt::WidgetShortcut);
    tblTransactions_->addAction(copy);
    // Right-click shows the table's actions, here only Copy.
    tblTransactions_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &BusMonitor::copySelection);

    connect(btnPause_, &QPushButton::toggled, this, &BusMonitor::btnPauseClick);
    connect(btnClear, &QPushButton::clicked, this, &BusMonitor::btnClearClick);
    connect(btnSaveText, &QPushButton::clicked, this, &BusMonitor::btnSaveTextClick);
    connect(btnExportVcd, &QPushButton::clicked, this, &BusMonitor::btnExportVcdClick);
    connect(edtFilter_, &QLineEdit::textChanged, this, &BusMonitor::filterChanged);

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &BusMonitor::refresh);
    timer_->start();
    // Fills the table and count at once instead of waiting for the first tick.
    refresh();
}

void BusMonitor::refresh()
{
    QScrollBar* bar = tblTransactions_->verticalScrollBar();
    // Follows the newest row unless the user scrolled up to read.
    const bool atEnd = bar->value() >= bar->maximum();
    // Comparing the row count before and after tells whether anything arrived; scrolling only then
    // keeps a still view from jumping.
    const int before = model_->rowCount();
    model_->refresh();
    if (atEnd && model_->rowCount() != before)
        tblTransactions_->scrollToBottom();
    const QString count = QStringLiteral("%1 transactions").arg(model_->rowCount());
    // Sets the text only when it changed, so an idle tick repaints nothing.
    if (lblCount_->text() != count)
        lblCount_->setText(count);
}

void BusMonitor::btnPauseClick(bool paused)
{
    recorder_.setPaused(paused);
    // Keeps the button in step when this is called directly; setting the state it already has does
    // not emit toggled again.
    btnPause_->setChecked(paused);
    btnPause_->setText(paused ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
}

void BusMonitor::btnClearClick()
{
    // Clears the recorder's log itself, so the entries are gone for copy and the saves too, not
    // only from the view.
    recorder_.log().clear();
    refresh();
}

void BusMonitor::filterChanged(const QString& text)
{
    bool ok = false;
    // Parsed as hex: "A0" gives 160, and "a0" gives the same.
    const uint address = text.toUInt(&ok, 16);
    if (text.isEmpty())
        model_->setAddressFilter(std::nullopt);
    else if (ok && text.size() == 2)
        model_->setAddressFilter(static_cast<std::uint8_t>(address));
    else
        return;  // half typed: the rows stay as they are
    refresh();
}

std::vector<std::size_t> BusMonitor::rowsToSave() const
{
    std::vector<std::size_t> rows;
    const QModelIndexList selected = tblTransactions_->selectionModel()->selectedRows();
    // A single selected row counts as no selection, so a lone highlighted row does not cut the
    // save down to it; two or more save only those.
    if (selected.size() > 1) {
        for (const QModelIndex& index : selected)
            rows.push_back(model_->logRow(index.row()));
        // Selection order follows clicks; sorting by log index writes the rows in the order they
        // happened.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Otherwise every row the filter shows.
    for (int row = 0; row < model_->rowCount(); ++row)
        rows.push_back(model_->logRow(row));
    return rows;
}

void BusMonitor::copySelection()
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : tblTransactions_->selectionModel()->selectedRows())
        rows.push_back(model_->logRow(index.row()));
    // Unlike the saves, copy uses even a single selected row, and does nothing with none.
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    std::string text = transactionsAsText(recorder_.log(), rows);
    // Erases up to and including the first newline; with none, find gives npos and npos + 1 wraps
    // to 0, so nothing is erased.
    text.erase(0, text.find('\n') + 1);  // the rows without the header line
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void BusMonitor::save(const QString& caption, const QString& filter, const std::string& contents)
{
    QString type = filter;
    const QString path =
        context_.prompter->saveFileOfType(this, caption, recentFolder(firstFileType(filter)), filter, type);
    // An empty path means the dialog was cancelled: nothing is written and no folder remembered.
    if (path.isEmpty())
        return;
    const FileResult result = saveWholeFile(path, QByteArray::fromStdString(contents));
    // On failure the error is shown and the folder is not remembered.
    if (!result.ok) {
        context_.prompter->inform(this, caption, result.error);
        return;
    }
    rememberFolderOf(path);
}

void BusMonitor::btnSaveTextClick()
{
    // Refreshing first makes the rows taken from the view include transactions logged since the
    // last tick.
    refresh();
    save(QStringLiteral("Save Bus Transactions"), QStringLiteral("Text files (*.txt)"),
         transactionsAsText(recorder_.log(), rowsToSave()));
}

void BusMonitor::btnExportVcdClick()
{
    refresh();
    // The waveform also takes the recorder's FrequencyKHz() value.
    save(QStringLiteral("Export Bus Waveform"), QStringLiteral("VCD files (*.vcd)"),
         transactionsAsVcd(recorder_.log(), rowsToSave(), recorder_.FrequencyKHz()));
}

}  // namespace tw

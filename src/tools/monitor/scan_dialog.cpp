/*
 * Builds the Scan Bus dialog: an 8 by 16 grid with one cell per address 0x00 to 0x7F, the
 * reserved-address option, progress, a result line and a list of windows for a chosen address.
 * btnScanClick() creates a BusScan on the adapter and starts a zero-interval timer; each tick
 * scanSome() runs up to kBatch probes, paints their cells and, once the scan is done, restores the
 * buttons and reports a failure or the count of answers. Choosing a cell asks windowsAt_ for
 * windows at that address's write byte, and activating one calls openAt_ with it.
 */
#include "tools/monitor/scan_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "bus/monitor/bus_scan.h"
#include "services/status_table.h"

namespace tw {

namespace {
constexpr int kBatch = 8;  // probes a timer tick: the dialog paints and Cancel is heard between batches
// Grid cells keep their address under this role; list items keep the write byte under the next
// role up.
constexpr int kAddressRole = Qt::UserRole;
}  // namespace

ScanDialog::ScanDialog(I2CAdapter& adapter, WindowsAt windowsAt, OpenAt openAt, QWidget* parent)
    : QDialog(parent), adapter_(adapter), windowsAt_(std::move(windowsAt)), openAt_(std::move(openAt))
{
    setObjectName(QStringLiteral("TfrmScan"));
    setWindowTitle(QStringLiteral("Scan Bus"));
    auto* layout = new QVBoxLayout(this);

    // Address a sits at row a / 16, column a % 16, e.g. 0x50 at row 5, column 0.
    tblScan_ = new QTableWidget(8, 16, this);
    tblScan_->setObjectName(QStringLiteral("tblScan"));
    tblScan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblScan_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList columns, rows;
    for (int c = 0; c < 16; ++c)
        columns << QString::number(c, 16);
    for (int r = 0; r < 8; ++r)
        rows << QStringLiteral("%1:").arg(r * 16, 2, 16, QLatin1Char('0'));
    tblScan_->setHorizontalHeaderLabels(columns);
    tblScan_->setVerticalHeaderLabels(rows);
    const QFontMetrics metrics = tblScan_->fontMetrics();
    const int cell = metrics.horizontalAdvance(QStringLiteral("WW")) + 10;
    tblScan_->horizontalHeader()->setDefaultSectionSize(cell);
    tblScan_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblScan_->verticalHeader()->setDefaultSectionSize(metrics.height() + 8);
    tblScan_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int a = 0; a < 128; ++a) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(kAddressRole, a);
        tblScan_->setItem(a / 16, a % 16, item);
    }
    // Room for the row labels, 16 fixed columns and 8 fixed rows plus a few pixels, so the grid
    // shows without scrolling.
    tblScan_->setMinimumSize(tblScan_->verticalHeader()->sizeHint().width() + 16 * cell + 4,
                             tblScan_->horizontalHeader()->sizeHint().height() + 8 * (metrics.height() + 8) + 4);
    layout->addWidget(tblScan_);

    chbReserved_ = new QCheckBox(QStringLiteral("Also probe the reserved addresses (00–07, 78–7F)"), this);
    chbReserved_->setObjectName(QStringLiteral("chbReserved"));
    layout->addWidget(chbReserved_);

    auto* row = new QHBoxLayout;
    prgScan_ = new QProgressBar(this);
    prgScan_->setObjectName(QStringLiteral("prgScan"));
    // One step per address; scanSome() sets the value from probed().
    prgScan_->setRange(0, 128);
    prgScan_->setValue(0);
    btnScan_ = new QPushButton(QStringLiteral("&Scan"), this);
    btnScan_->setObjectName(QStringLiteral("btnScan"));
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setEnabled(false);
    row->addWidget(prgScan_, 1);
    row->addWidget(btnScan_);
    row->addWidget(btnCancel_);
    layout->addLayout(row);

    lblResult_ = new QLabel(this);
    lblResult_->setObjectName(QStringLiteral("lblResult"));
    layout->addWidget(lblResult_);

    auto* windowsLabel = new QLabel(QStringLiteral("&Windows for the chosen address (double-click opens one there)"), this);
    lstWindows_ = new QListWidget(this);
    lstWindows_->setObjectName(QStringLiteral("lstWindows"));
    lstWindows_->setMinimumHeight(6 * metrics.height());
    windowsLabel->setBuddy(lstWindows_);
    layout->addWidget(windowsLabel);
    layout->addWidget(lstWindows_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &ScanDialog::reject);

    timer_ = new QTimer(this);
    // Interval 0 fires whenever the event loop is idle, so the scan runs flat out while the dialog
    // still repaints.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ScanDialog::scanSome);
    connect(btnScan_, &QPushButton::clicked, this, &ScanDialog::btnScanClick);
    connect(btnCancel_, &QPushButton::clicked, this, &ScanDialog::btnCancelClick);
    connect(tblScan_, &QTableWidget::itemSelectionChanged, this, &ScanDialog::cellChosen);
    connect(lstWindows_, &QListWidget::itemActivated, this, &ScanDialog::openChosen);
}

ScanDialog::~ScanDialog() = default;

bool ScanDialog::scanning() const
{
    // The timer runs only between btnScanClick() and the end or cancel of the scan.
    return timer_->isActive();
}

void ScanDialog::btnScanClick()
{
    // A new BusScan replaces the old one and its results; the reserved option is read now and the
    // checkbox is disabled until the scan ends.
    scan_ = std::make_unique<BusScan>(adapter_, chbReserved_->isChecked());
    // Clears every cell so marks from an earlier scan do not mix with this one.
    for (int a = 0; a < 128; ++a)
        tblScan_->item(a / 16, a % 16)->setText(QString());
    lstWindows_->clear();
    lblResult_->clear();
    prgScan_->setValue(0);
    btnScan_->setEnabled(false);
    chbReserved_->setEnabled(false);
    btnCancel_->setEnabled(true);
    timer_->start();
}

void ScanDialog::scanSome()
{
    if (!scan_)
        return;
    // probed() read before step() is taken as the address this step handles; at 8 a tick, the 128
    // addresses take 16 ticks.
    for (int i = 0; i < kBatch && !scan_->done(); ++i) {
        const int address = scan_->probed();
        (void)scan_->step();
        showCell(address);
    }
    prgScan_->setValue(scan_->probed());
    if (!scan_->done())
        return;
    timer_->stop();
    btnCancel_->setEnabled(false);
    btnScan_->setEnabled(true);
    chbReserved_->setEnabled(true);
    // A nonzero failure means the scan ended early; probed() - 1 is the last address tried, e.g.
    // probed() 0x21 reports 20.
    if (scan_->failure() != 0) {
        // statusText may have no entry for the code; then the bare number is shown.
        const auto text = statusText(scan_->failure(), false, adapter_.AdapterPresent());
        lblResult_->setText(QStringLiteral("The scan stopped at %1: %2")
                                .arg(scan_->probed() - 1, 2, 16, QLatin1Char('0'))
                                .arg(text ? text->text.trimmed() : QString::number(scan_->failure())));
        return;
    }
    int found = 0;
    for (int a = 0; a < 128; ++a)
        found += scan_->at(static_cast<std::uint8_t>(a)) == BusScan::Seen::Found;
    // Singular text for exactly one answer, the counted form otherwise.
    lblResult_->setText(found == 1 ? QStringLiteral("1 address answered") : QStringLiteral("%1 addresses answered").arg(found));
}

void ScanDialog::btnCancelClick()
{
    // Every probe ends with its STOP, so stopping between probes leaves the bus idle.
    timer_->stop();
    // The buttons come back as at the end of a scan; scan_ is kept, so the cells already painted
    // stay on screen.
    btnCancel_->setEnabled(false);
    btnScan_->setEnabled(true);
    chbReserved_->setEnabled(true);
    // With no scan ever started the position shows 00.
    lblResult_->setText(QStringLiteral("Scan cancelled at %1").arg(scan_ ? scan_->probed() : 0, 2, 16, QLatin1Char('0')));
}

void ScanDialog::reject()
{
    // Stops the timer first, so no tick probes after the dialog is dismissed.
    if (scanning())
        btnCancelClick();
    QDialog::reject();
}

void ScanDialog::showCell(int address)
{
    QTableWidgetItem* item = tblScan_->item(address / 16, address % 16);
    // Found shows the address, Absent shows "--", any other state leaves the cell blank.
    switch (scan_->at(static_cast<std::uint8_t>(address))) {
    case BusScan::Seen::Found:
        item->setText(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')));
        // The tool tip gives the address and its write byte, e.g. 0x50 gives write address 0xA0.
        item->setToolTip(QStringLiteral("0x%1: write address 0x%2")
                             .arg(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper(),
                                  QStringLiteral("%1").arg(address << 1, 2, 16, QLatin1Char('0')).toUpper()));
        break;
    case BusScan::Seen::Absent:
        item->setText(QStringLiteral("--"));
        break;
    default:
        item->setText(QString());
        break;
    }
}

void ScanDialog::cellChosen()
{
    // The list starts empty each time and stays empty with no selection or no windowsAt_ callback.
    lstWindows_->clear();
    const QList<QTableWidgetItem*> chosen = tblScan_->selectedItems();
    if (chosen.isEmpty() || !windowsAt_)
        return;
    const int address = chosen.first()->data(kAddressRole).toInt();
    // The address shifted left one bit is the write byte, e.g. 0x50 gives 0xA0.
    const auto write = static_cast<std::uint8_t>(address << 1);
    for (const WindowChoice& choice : windowsAt_(write)) {
        const QString hex = QStringLiteral("%1").arg(write, 2, 16, QLatin1Char('0')).toUpper();
        auto* item = new QListWidgetItem(QStringLiteral("%1  at 0x%2").arg(choice.caption, hex), lstWindows_);
        // openChosen() reads back the menu item (UserRole) and the write byte (the next role).
        item->setData(Qt::UserRole, choice.menuItem);
        item->setData(kAddressRole + 1, write);
    }
}

void ScanDialog::openChosen()
{
    QListWidgetItem* item = lstWindows_->currentItem();
    // Without a current item or an openAt_ callback, activation does nothing.
    if (!item || !openAt_)
        return;
    openAt_(item->data(Qt::UserRole).toString(), static_cast<std::uint8_t>(item->data(kAddressRole + 1).toUInt()));
}

}  // namespace tw

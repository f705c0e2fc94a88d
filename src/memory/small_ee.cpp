#include "memory/small_ee.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QTableView>

#include "bus/bus_delay.h"
#include "memory/eeprom_geometry.h"
#include "memory/eeprom_setup_panel.h"
#include "memory/memory_grid.h"
#include "shell/prompter.h"
#include "shell/status_model.h"
#include "shell/status_table.h"
#include "widgets/busy_guard.h"

namespace tw {

namespace {

constexpr std::int32_t kFirstWriteCycleMicros = 50000;
std::int32_t writeCycle = kFirstWriteCycleMicros;

// A transfer: hourglass and inert transfer buttons for its length. The code is
// reported before this ends, then the buttons come back, then the cursor.
class TransferRun {
public:
    explicit TransferRun(TfrmSmallEE& window) : window_(window)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        window_.Disable();
    }
    ~TransferRun()
    {
        window_.Enable();
        QApplication::restoreOverrideCursor();
    }
    TransferRun(const TransferRun&) = delete;
    TransferRun& operator=(const TransferRun&) = delete;

private:
    TfrmSmallEE& window_;
};

}  // namespace

std::int32_t TfrmSmallEE::writeCycleMicros()
{
    return writeCycle;
}

void TfrmSmallEE::resetWriteCycle()
{
    writeCycle = kFirstWriteCycleMicros;
}

TfrmSmallEE::TfrmSmallEE(AppContext& context, QWidget* parent) : DeviceWindow(context, parent)
{
    setObjectName(QStringLiteral("frmSmallEE"));
    buildLayout();
    buildMenus();
    configure(*eepromSizeForMenuItem(QStringLiteral("mnu2K")));
}

TfrmSmallEE::~TfrmSmallEE() = default;

void TfrmSmallEE::applyLaunchVariant(const QString& menuItem)
{
    if (const EepromSize* size = eepromSizeForMenuItem(menuItem); size && size->window == EepromWindow::Small)
        configure(*size);
}

void TfrmSmallEE::configure(const EepromSize& size)
{
    size_ = &size;
    delete grid_;
    delete cells_;
    cells_ = new MemoryCells(size.bytes, this);
    grid_ = new MemoryGrid(*cells_, TabTidy::Small, size.rowHeaderWidth, gridHolder_);
    gridHolder_->layout()->addWidget(grid_);
    connect(grid_, &MemoryGrid::currentAddressChanged, this, &TfrmSmallEE::byteAddressChanged);
    // Any character may be typed into the character grid of this window.
    exemptFromKeyFilter(grid_->textView());

    setWindowTitle(QString::fromLatin1(size.caption));
    {
        // Setting the initial texts is not a change of the copy range.
        const QSignalBlocker b1(settings_->copyStart), b2(settings_->copyEnd), b3(settings_->targetStart);
        settings_->configure(size);
    }
    lblWordAddress_->setText(QString::fromLatin1(size.initialByteAddress));
    attachCopyRangeKeeping();
}

void TfrmSmallEE::byteAddressChanged(int address)
{
    lblWordAddress_->setText(hexAddressText(address, size_->byteAddressDigits));
}

int TfrmSmallEE::byteAddress() const
{
    return lblWordAddress_->text().toInt(nullptr, 16);
}

int TfrmSmallEE::maxAddress() const
{
    return settings_->deviceSize() - 1;
}

EepromTarget TfrmSmallEE::target() const
{
    const int bytes = settings_->deviceSize();
    const EepromSize* size = eepromSizeForBytes(bytes);
    return {settings_->baseAddress().value_or(0xA0), bytes, 1, size ? size->blocks : 1};
}

void TfrmSmallEE::report(StatusCode code)
{
    if (context().status)
        context().status->ErrorMessage(code);
}

void TfrmSmallEE::showProgress(const QString& text)
{
    showStatus(panelMarkup(QStringLiteral("clRed"), text, Align::Left, true));
}

void TfrmSmallEE::warn(const QString& text)
{
    (void)context().prompter->ask(this, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void TfrmSmallEE::Enable()
{
    // Clicks that arrived while the transfer ran are dropped, not run afterwards.
    BusyGuard::dropPendingInput();
    inert_ = false;
}

void TfrmSmallEE::btnReadOneClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    const int address = byteAddress();
    std::uint8_t value = 0;
    EepromTransfers transfers(*context().adapter, *context().delay);
    const StatusCode code = transfers.readByte(target(), address, value);
    if (code == Status::Ok && address < cells_->size())
        cells_->setByte(address, value);
    report(code);
}

void TfrmSmallEE::btnReadClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    const EepromTarget device = target();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device.bytes));
    EepromTransfers transfers(*context().adapter, *context().delay);
    const StatusCode code = transfers.readAll(device, buffer);
    // The grid changes only when the whole device was read.
    if (code == Status::Ok)
        cells_->setBytes(0, buffer);
    report(code);
}

void TfrmSmallEE::btnWriteOneClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    const int address = byteAddress();
    // The value is taken before anything goes onto the bus.
    const auto value = cells_->byteAt(address);
    if (!value) {
        conversionError(cells_->hexText(address));
        return;
    }
    EepromTransfers transfers(*context().adapter, *context().delay);
    report(transfers.writeByte(target(), address, *value));
}

void TfrmSmallEE::btnWriteClick()
{
    if (inert_)
        return;
    TransferRun run(*this);
    writeCycle = settings_->writeTimeMs() * 1000;
    const EepromTarget device = target();
    const int pageSize = settings_->pageSize();
    // Every cell is converted before the first page: a cell that is no number
    // stops the write before anything is sent, so the device is never half
    // written from a grid that cannot be written whole.
    const MemoryCells::Bytes data = cells_->toBytes();
    if (!data.ok()) {
        conversionError(cells_->hexText(data.failedAddress));
        return;
    }
    QString progress = QStringLiteral("  Writing");
    showProgress(progress);
    int block = 0;
    EepromTransfers transfers(*context().adapter, *context().delay);
    const StatusCode code =
        transfers.writePages(device, pageSize, data.bytes, writeCycle, [&](const EepromTransfers::PageDone& page) {
            if (page.block != block) {
                block = page.block;
                progress = QStringLiteral("  Writing");
            }
            // One dot for every 16 bytes written in this block.
            if (page.word % 16 == 0)
                progress += QStringLiteral(" .");
            showProgress(progress);
        });
    if (code != Status::Ok) {
        report(code);
        return;
    }
    const StatusCode verified = Verify();
    report(verified == Status::Ok ? Status::WriteVerifyOk : verified);
}

void TfrmSmallEE::btnVerifyClick()
{
    BusyGuard guard(verifying_);
    if (!guard)
        return;
    const StatusCode verified = Verify();
    report(verified == Status::Ok ? Status::VerifyOk : verified);
}

StatusCode TfrmSmallEE::Verify()
{
    const EepromTarget device = target();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device.bytes), 0x00);
    grid_->setHexGridEnabled(false);
    showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("Verifying...please wait"), Align::Left, true));
    // The last page of a Write All may still be programming.
    context().delay->I2CDelay(writeCycle);
    EepromTransfers transfers(*context().adapter, *context().delay);
    StatusCode code = transfers.readAll(device, buffer);
    // Only a complete read is compared: bytes that were never read are no
    // evidence of a mismatch, so a failed read reports its own code.
    if (code == Status::Ok) {
        if (const auto mismatch = firstMismatch(*cells_, buffer)) {
            (void)context().prompter->ask(this, QMessageBox::Critical, QStringLiteral("Error"),
                                          verifyMismatchText(*mismatch), QMessageBox::Ok);
            code = Status::VerifyError;
        }
    }
    grid_->setHexGridEnabled(true);
    return code;
}

std::optional<int> TfrmSmallEE::editValue(QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 16);
    if (!ok || edit->text().isEmpty()) {
        conversionError(edit->text());
        return std::nullopt;
    }
    return value;
}

void TfrmSmallEE::btnFillClick()
{
    const auto from = editValue(settings_->fillFrom);
    if (!from)
        return;
    const auto to = editValue(settings_->fillTo);
    if (!to)
        return;
    const int max = maxAddress();
    if (*to > max) {
        warn(QStringLiteral("The \"To hex address\" must be less than\n%1  (0x%2)")
                 .arg(settings_->edtDeviceSize->text(), hexAddressText(max, 3)));
        settings_->fillTo->setText(hexAddressText(max, 3));
        return;
    }
    if (*to < *from) {
        warn(QStringLiteral("The \"From Address\"\nmust be less than\n\"To Address\""));
        return;
    }
    const QString preset = settings_->fillWith->text();
    if (!hexCellValue(preset)) {
        conversionError(preset);
        return;
    }
    cells_->fill(*from, *to, preset);
}

void TfrmSmallEE::btnCopyClick()
{
    const auto start = editValue(settings_->copyStart);
    if (!start)
        return;
    const auto end = editValue(settings_->copyEnd);
    if (!end)
        return;
    const auto target = editValue(settings_->targetStart);
    if (!target)
        return;
    const int max = maxAddress();
    if (*start > *end) {
        warn(QStringLiteral("Copy From \"Starting Address\" must be less than Copy From \"Ending Address\""));
        return;
    }
    // The same value edtEndTarget shows, taken from the three edits it follows.
    const int targetEnd = *end + *target - *start;
    if (targetEnd > max) {
        warn(QStringLiteral("Copied block extends beyond the maximum EEPROM address.\nEnding address must be less "
                            "than 0x%1")
                 .arg(hexAddressText(max, 3)));
        return;
    }
    if (const auto bad = cells_->copyBlock(*start, *end, *target))
        conversionError(cells_->hexText(*bad).left(2));
}

void TfrmSmallEE::edtPresetExit()
{
    QLineEdit* edit = settings_->fillWith;
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("FF"));
    else if (edit->text().size() == 1)
        edit->setText(QLatin1Char('0') + edit->text());
}

void TfrmSmallEE::attachCopyRangeKeeping()
{
    if (copyRangeAttached_)
        return;
    copyRangeAttached_ = true;
    for (QLineEdit* edit : {static_cast<QLineEdit*>(settings_->copyStart), static_cast<QLineEdit*>(settings_->copyEnd),
                            static_cast<QLineEdit*>(settings_->targetStart)})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { copyEditChanged(edit); });
}

void TfrmSmallEE::copyEditChanged(QLineEdit* edit)
{
    if (!edit->text().isEmpty()) {
        const int max = maxAddress();
        if (edit->text().toInt(nullptr, 16) > max) {
            (void)context().prompter->ask(this, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                                          QStringLiteral("Maximum address = %1").arg(hexAddressText(max, 3)),
                                          QMessageBox::Ok);
            // The correction is not a change of its own.
            const QSignalBlocker block(edit);
            edit->setText(edit == settings_->copyStart ? QStringLiteral("0") : hexAddressText(max, 3));
        }
    } else if (edit != settings_->targetStart) {
        return;
    }
    updateEndTarget();
}

void TfrmSmallEE::updateEndTarget()
{
    // While the start or the end is being retyped there is no range to show.
    if (settings_->copyStart->text().isEmpty() || settings_->copyEnd->text().isEmpty())
        return;
    const int start = settings_->copyStart->text().toInt(nullptr, 16);
    const int end = settings_->copyEnd->text().toInt(nullptr, 16);
    const int target = settings_->targetStart->text().toInt(nullptr, 16);  // empty counts as 0
    const int targetEnd = end + target - start;
    settings_->targetEnd->setText(targetEnd < 0 ? QString() : hexAddressText(targetEnd, 3));
}

void TfrmSmallEE::edtStartExit()
{
    if (!settings_->copyStart->text().isEmpty())
        settings_->copyStart->setText(hexAddressText(settings_->copyStart->text().toInt(nullptr, 16), 3));
}

void TfrmSmallEE::edtTargetExit()
{
    if (!settings_->targetStart->text().isEmpty())
        settings_->targetStart->setText(hexAddressText(settings_->targetStart->text().toInt(nullptr, 16), 3));
}

void TfrmSmallEE::edtEndingExit()
{
    QLineEdit* edit = settings_->copyEnd;
    if (edit->text().isEmpty())
        return;
    const int end = edit->text().toInt(nullptr, 16);
    if (!settings_->copyStart->text().isEmpty()) {
        const int start = settings_->copyStart->text().toInt(nullptr, 16);
        if (end < start) {
            warn(QStringLiteral("End of Block must be greater than beginning of block"));
            edit->setText(hexAddressText(start + 1, 3));
            return;
        }
    }
    edit->setText(hexAddressText(end, 3));
}

bool TfrmSmallEE::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an edit for another control of this window; a box that pops up or
    // another application taking the focus is not leaving it.
    if (event->type() == QEvent::FocusOut && settings_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == settings_->fillWith)
                edtPresetExit();
            else if (watched == settings_->copyStart)
                edtStartExit();
            else if (watched == settings_->copyEnd)
                edtEndingExit();
            else if (watched == settings_->targetStart)
                edtTargetExit();
        }
    }
    return DeviceWindow::eventFilter(watched, event);
}

}  // namespace tw

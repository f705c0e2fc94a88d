/*
 * Drives both EEPROM windows. The Kind picks the window type, tab and colours, and an EepromSize
 * row sets up the memory cells, the grid over them and the settings edits. Single-byte reads and
 * writes use the address shown in lblWordAddress_. Whole-device transfers go through
 * EepromTransfers on the context's adapter and delay, and verify compares a full read with the
 * cells. Copy-range edits are kept in step by textChanged handlers and by focus-out tidying in
 * eventFilter.
 */
#include "memory/eeprom_programmer.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>
#include <QTableView>

#include "memory/memory_grid.h"
#include "widgets/address_combo.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"

namespace tw {

// Holds the wait cursor and keeps the window disabled for the life of one transfer; the destructor
// undoes both even when the transfer leaves early.
EepromProgrammer::TransferRun::TransferRun(EepromProgrammer& window) : window_(window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window_.Disable();
}

EepromProgrammer::TransferRun::~TransferRun()
{
    window_.Enable();
    QApplication::restoreOverrideCursor();
}

EepromProgrammer::EepromProgrammer(AppContext& context, const Kind& kind, QWidget* parent)
    : DeviceWindow(context, parent),
      kind_(kind)
{
    buildLayout();
    // buildLayout runs first because configure adds the grid to gridHolder_ and sets the settings
    // edits and lblWordAddress_.
    configure(*eepromSizeForMenuItem(QString::fromLatin1(kind_.defaultMenuItem)));
}

EepromProgrammer::~EepromProgrammer() = default;

void EepromProgrammer::applyLaunchVariant(const QString& menuItem)
{
    // A menu item for the other window type, or one that no row names, leaves the current size in
    // place.
    if (const EepromSize* size = eepromSizeForMenuItem(menuItem); size && size->window == kind_.window)
        configure(*size);
}

void EepromProgrammer::configure(const EepromSize& size)
{
    size_ = &size;
    // configure can run again for another size, so the old grid is deleted first and then the
    // cells it was built over.
    delete grid_;
    delete cells_;
    cells_ = new MemoryCells(size.bytes, this);
    grid_ = new MemoryGrid(*cells_, kind_.tab, size.rowHeaderWidth, gridHolder_);
    gridHolder_->layout()->addWidget(grid_);
    connect(grid_, &MemoryGrid::currentAddressChanged, this, &EepromProgrammer::byteAddressChanged);
    // Any character may be typed into the character grid of this window.
    exemptFromKeyFilter(grid_->textView());

    setWindowTitle(QString::fromLatin1(size.caption));
    {
        // Setting the initial texts is not a change of the copy range.
        const QSignalBlocker b1(settings_->copyStart), b2(settings_->copyEnd), b3(settings_->targetStart);
        settings_->configure(size);
    }
    // This text is shown until the grid reports its first current address.
    lblWordAddress_->setText(QString::fromLatin1(size.initialByteAddress));
    // Connects the copy edits only on the first configure; later calls reuse those connections.
    attachCopyRangeKeeping();
}

void EepromProgrammer::byteAddressChanged(int address)
{
    // For example, address 26 shown with three digits becomes "01A".
    lblWordAddress_->setText(hexAddressText(address, size_->byteAddressDigits));
}

int EepromProgrammer::byteAddress() const
{
    // The label is read back as hex for single-byte transfers, so "01A" gives 26; text that does
    // not parse gives 0.
    return lblWordAddress_->text().toInt(nullptr, 16);
}

int EepromProgrammer::maxAddress() const
{
    // Taken from the device size edit rather than from size_; 2048 bytes give 2047.
    return settings_->deviceSize() - 1;
}

EepromTarget EepromProgrammer::target() const
{
    const int bytes = settings_->deviceSize();
    const EepromSize* size = eepromSizeForBytes(bytes);
    // With no base chosen, the device is addressed at 0xA0. A size missing from the table is
    // treated as one word-address byte and one block.
    return {settings_->baseAddress().value_or(0xA0), bytes, size ? size->wordAddressBytes : 1, size ? size->blocks : 1};
}

QString EepromProgrammer::simulatedChip() const
{
    return eepromPartName(settings_->deviceSize());
}

std::uint8_t EepromProgrammer::simulatedChipAddress() const
{
    return target().base;
}

EepromTransfers EepromProgrammer::transfers() const
{
    // Builds a new transfer helper for each call, over the context's adapter and delay.
    return EepromTransfers(*context().adapter, *context().delay);
}

void EepromProgrammer::report(StatusCode code)
{
    // Without a status model, the code is dropped.
    if (context().status)
        context().status->ErrorMessage(code);
}

void EepromProgrammer::showProgress(const QString& text)
{
    showStatus(panelMarkup(QString::fromLatin1(kind_.progressColour), text, Align::Left, true));
}

void EepromProgrammer::warn(const QString& text)
{
    (void)context().prompter->ask(this, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void EepromProgrammer::readByteAtByteAddress()
{
    const int address = byteAddress();
    std::uint8_t value = 0;
    const StatusCode code = transfers().readByte(target(), address, value);
    // The value goes into the cells only after a good read and only for an address inside them;
    // the status is reported in every case.
    if (code == Status::Ok && address < cells_->size())
        cells_->setByte(address, value);
    report(code);
}

void EepromProgrammer::writeByteAtByteAddress()
{
    const int address = byteAddress();
    // The value is taken before anything goes onto the bus.
    const auto value = cells_->byteAt(address);
    // A cell that is not a hex byte stops here with a conversion error, before any bus traffic.
    if (!value) {
        conversionError(cells_->hexText(address));
        return;
    }
    report(transfers().writeByte(target(), address, *value));
}

void EepromProgrammer::finishWriteAll(TransferSession& session, const TransferEnd& written)
{
    // A cancelled write ends here, without the verify.
    if (session.cancelled(written, TransferKind::Write, addressDigits()))
        return;
    if (written.code != Status::Ok) {
        report(written.code);
        return;
    }
    // Only a good write is verified. A cancel during the verify suppresses the report, and a clean
    // verify is reported as WriteVerifyOk.
    const StatusCode verified = Verify();
    if (session.wasCancelled())
        return;
    report(verified == Status::Ok ? Status::WriteVerifyOk : verified);
}

StatusCode EepromProgrammer::verifyDevice(std::optional<std::int32_t> settleMicros)
{
    const EepromTarget device = target();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device.bytes), 0x00);
    // The grid is the reference: nobody edits it while the device is read.
    const bool editable = grid_->hexView()->isEnabled();
    grid_->setHexGridEnabled(false);
    showProgress(QStringLiteral("Verifying...please wait"));
    // Waits out the given settle time, if any, before the first read.
    if (settleMicros)
        context().delay->I2CDelay(*settleMicros);
    // With a session, the read reports progress under its Verifying stage; without one it runs
    // unwatched.
    const TransferEnd end =
        transfers().readAll(device, buffer, {}, session_ ? session_->stage(QStringLiteral("Verifying")) : TransferWatch{});
    StatusCode code = end.code;
    // Only a complete read is compared: bytes that were never read are no
    // evidence of a mismatch, so a failed read reports its own code, and a
    // cancelled one says where it stopped.
    const bool cancelled = session_ && session_->cancelled(end, TransferKind::Verify, addressDigits());
    if (code == Status::Ok && !cancelled) {
        if (const auto mismatch = firstMismatch(*cells_, buffer)) {
            (void)context().prompter->ask(this, QMessageBox::Critical, QStringLiteral("Error"),
                                          verifyMismatchText(*mismatch), QMessageBox::Ok);
            code = Status::VerifyError;
        }
    }
    // Restores the state found on entry, so a grid that was already disabled stays disabled.
    grid_->setHexGridEnabled(editable);
    return code;
}

std::optional<int> EepromProgrammer::editValue(QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 16);
    // Empty or non-hex text, such as "1G", shows a conversion error and returns nothing.
    if (!ok || edit->text().isEmpty()) {
        conversionError(edit->text());
        return std::nullopt;
    }
    return value;
}

void EepromProgrammer::btnFillClick()
{
    const auto from = editValue(settings_->fillFrom);
    if (!from)
        return;
    const auto to = editValue(settings_->fillTo);
    if (!to)
        return;
    const int max = maxAddress();
    // Checks run in order and stop at the first failure. An end that is too high is clamped in the
    // edit to the last address; for example, typing 100 for a 256-byte device sets "0FF".
    if (*to > max) {
        warn(QStringLiteral("The \"To hex address\" must be less than\n%1  (0x%2)")
                 .arg(settings_->edtDeviceSize->text(), hexAddressText(max, 3)));
        settings_->fillTo->setText(hexAddressText(max, 3));
        return;
    }
    // Once to is within range and from is not above it, the whole fill range lies inside the
    // device.
    if (*to < *from) {
        warn(QStringLiteral("The \"From Address\"\nmust be less than\n\"To Address\""));
        return;
    }
    const QString value = settings_->fillWith->text();
    if (!hexCellValue(value)) {
        conversionError(value);
        return;
    }
    cells_->fill(*from, *to, value);
}

void EepromProgrammer::btnCopyClick()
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
    // The same value the target end edit shows, taken from the three edits it follows.
    const int targetEnd = *end + *target - *start;
    // For example, start 0, end 7F and target 80 end at FF, which fits 256 bytes. Target 81 would
    // end at 100 and is refused.
    if (targetEnd > max) {
        warn(QStringLiteral("Copied block extends beyond the maximum EEPROM address.\nEnding address must be less "
                            "than 0x%1")
                 .arg(hexAddressText(max, 3)));
        return;
    }
    // copyBlock returns the first source cell that is not a hex byte, and the first two characters
    // of its text go into the error.
    if (const auto bad = cells_->copyBlock(*start, *end, *target))
        conversionError(cells_->hexText(*bad).left(2));
}

// Empty text becomes "FF" and a single digit gets a leading zero ("A" becomes "0A"); longer text
// stays as typed.
void EepromProgrammer::fillValueExit()
{
    QLineEdit* edit = settings_->fillWith;
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("FF"));
    else if (edit->text().size() == 1)
        edit->setText(QLatin1Char('0') + edit->text());
}

void EepromProgrammer::attachCopyRangeKeeping()
{
    // The flag stops a second configure from connecting each edit again, which would run
    // copyEditChanged twice for every change.
    if (copyRangeAttached_)
        return;
    copyRangeAttached_ = true;
    for (QLineEdit* edit : {static_cast<QLineEdit*>(settings_->copyStart), static_cast<QLineEdit*>(settings_->copyEnd),
                            static_cast<QLineEdit*>(settings_->targetStart)})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { copyEditChanged(edit); });
}

void EepromProgrammer::copyEditChanged(QLineEdit* edit)
{
    if (!edit->text().isEmpty()) {
        const int max = maxAddress();
        // A value above the last address is reported and replaced: the start by 0, and the end or
        // target start by the last address.
        if (edit->text().toInt(nullptr, 16) > max) {
            context().prompter->plainMessage(
                this, QStringLiteral("Maximum address = %1").arg(hexAddressText(max, addressDigits())));
            // The correction is not a change of its own.
            const QSignalBlocker block(edit);
            edit->setText(edit == settings_->copyStart ? QStringLiteral("0") : hexAddressText(max, addressDigits()));
        }
    } else if (edit != settings_->targetStart) {
        return;
    }
    updateEndTarget();
}

void EepromProgrammer::updateEndTarget()
{
    // While the start or the end is being retyped there is no range to show.
    if (settings_->copyStart->text().isEmpty() || settings_->copyEnd->text().isEmpty())
        return;
    const int start = settings_->copyStart->text().toInt(nullptr, 16);
    const int end = settings_->copyEnd->text().toInt(nullptr, 16);
    const int target = settings_->targetStart->text().toInt(nullptr, 16);  // empty counts as 0
    // For example, start 100, end 1FF and target 0 give 0FF. A negative result, as when the end is
    // below the start, clears the target end.
    const int targetEnd = end + target - start;
    settings_->targetEnd->setText(targetEnd < 0 ? QString() : hexAddressText(targetEnd, addressDigits()));
}

void EepromProgrammer::edtStartExit()
{
    // Pads the start to the address width when the edit is left; with three digits, "5" becomes
    // "005".
    if (!settings_->copyStart->text().isEmpty())
        settings_->copyStart->setText(hexAddressText(settings_->copyStart->text().toInt(nullptr, 16), addressDigits()));
}

void EepromProgrammer::edtTargetExit()
{
    // The target start gets the same padding as the start.
    if (!settings_->targetStart->text().isEmpty())
        settings_->targetStart->setText(
            hexAddressText(settings_->targetStart->text().toInt(nullptr, 16), addressDigits()));
}

void EepromProgrammer::edtEndingExit()
{
    // The end is written with at least three digits in both windows.
    QLineEdit* edit = settings_->copyEnd;
    if (edit->text().isEmpty())
        return;
    const int end = edit->text().toInt(nullptr, 16);
    if (!settings_->copyStart->text().isEmpty()) {
        const int start = settings_->copyStart->text().toInt(nullptr, 16);
        // An end below the start brings a warning and is set to one past the start, so start 80
        // with end 7F becomes "081".
        if (end < start) {
            warn(QStringLiteral("End of Block must be greater than beginning of block"));
            edit->setText(hexAddressText(start + 1, 3));
            return;
        }
    }
    edit->setText(hexAddressText(end, 3));
}

bool EepromProgrammer::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an edit for another control of this window; a box that pops up or
    // another application taking the focus is not leaving it.
    if (event->type() == QEvent::FocusOut && settings_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The fill value is tidied only for window kinds that ask for it.
            if (watched == settings_->fillWith && kind_.tidyFillValue)
                fillValueExit();
            else if (watched == settings_->copyStart)
                edtStartExit();
            else if (watched == settings_->copyEnd)
                edtEndingExit();
            else if (watched == settings_->targetStart)
                edtTargetExit();
        }
    }
    // Every event is passed on whether or not it was handled here, so the tidying never swallows a
    // focus change.
    return DeviceWindow::eventFilter(watched, event);
}

}  // namespace tw

namespace tw {

QList<std::uint8_t> EepromProgrammer::offeredAddresses() const
{
    // Returns an empty list until the settings exist.
    return settings_ ? addressesOf(*settings_->cmbDeviceAddress) : QList<std::uint8_t>();
}

bool EepromProgrammer::goToAddress(std::uint8_t address)
{
    if (!settings_ || !offeredAddresses().contains(address))
        return false;
    // Only an offered address is selected, written as two upper-case hex digits, so 0xA4 becomes
    // "A4".
    settings_->setAddressText(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper());
    return true;
}

}  // namespace tw

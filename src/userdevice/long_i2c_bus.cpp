// The User Definable Device's bus work: Write Byte, Read Byte, Write All and
// Read All in block and Byte Mode, and the value editors' writes. Every cell a
// write needs is converted before the first START, so a run is refused whole
// rather than left half sent.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "bus/transaction.h"
#include "services/status_model.h"
#include "userdevice/hex_text.h"
#include "userdevice/long_i2c_window.h"
#include "widgets/hex_field.h"

namespace tw {

namespace {

const QString kInvalidAddress = QStringLiteral(" Invalid address");
const QString kCannotWriteXX = QStringLiteral("  Cannot write bytes marked as \"XX\"");
const QString kCannotReadXX = QStringLiteral("Cannot read bytes marked as \"XX\"");

bool isXX(const QString& cell)
{
    // Case and surrounding blanks are ignored, so " xx " counts as XX.
    return cell.trimmed().compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0;
}

// The hourglass and, where the operation wants it, the whole window disabled,
// for the length of one bus operation.
class BusyWindow {
public:
    // With disable false, only the hourglass shows and the window stays usable. The destructor
    // undoes both on every return path.
    BusyWindow(QWidget* window, bool disable) : window_(disable ? window : nullptr)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (window_)
            window_->setEnabled(false);
    }
    ~BusyWindow()
    {
        if (window_)
            window_->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* window_;
};

// Read Byte ignores clicks while a single or Byte Mode read runs.
class Inert {
public:
    // The destructor restores the earlier value rather than false. A call that finds the flag
    // already set therefore leaves the running read's flag in place.
    explicit Inert(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Inert() { flag_ = was_; }
    Inert(const Inert&) = delete;
    Inert& operator=(const Inert&) = delete;
    [[nodiscard]] bool wasBusy() const { return was_; }

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void TfrmLongI2C::report(StatusCode code)
{
    context().status->ErrorMessage(code);
}

bool TfrmLongI2C::CheckAddress()
{
    // The field must hold exactly two hex digits.
    const auto value = twoHexDigits(edtAddress_->text());
    if (!value) {
        warn(kInvalidAddress);
        return false;
    }
    // The low bit is cleared to leave the read/write bit free: "A1" becomes 0xA0, and the field is
    // rewritten to "A0".
    address_ = *value & 0xFE;
    if (edtAddress_->text() != hex2(address_))
        edtAddress_->setText(hex2(address_));
    return true;
}

// Returns one entry per register 0..maxRegister, or nothing. XX cells give empty entries only when
// skipXX is set; otherwise the first XX refuses the run. An unconvertible cell is selected and
// reported, and the run is refused.
std::optional<std::vector<std::optional<std::uint8_t>>> TfrmLongI2C::cellBytes(bool skipXX)
{
    std::vector<std::optional<std::uint8_t>> bytes;
    for (int r = 0; r <= definition_.maxRegister(); ++r) {
        const QString cell = definition_.value(r);
        if (isXX(cell)) {
            if (!skipXX) {
                warn(kCannotWriteXX);
                return std::nullopt;
            }
            bytes.emplace_back();
            continue;
        }
        const auto byte = cellByte(cell);
        if (!byte) {
            selectRegister(r);
            conversionError(QLatin1Char('$') + cell);
            return std::nullopt;
        }
        bytes.emplace_back(*byte);
    }
    return bytes;
}

void TfrmLongI2C::btnWriteOneClick()
{
    // The value is sent as START, address, register number, value.
    const int r = current_;
    const QString cell = definition_.value(r);
    if (isXX(cell)) {
        warn(kCannotWriteXX);
        return;
    }
    if (!CheckAddress())
        return;
    // The XX check runs first, then the address, then the conversion, so only the first problem is
    // reported.
    const auto value = cellByte(cell);
    if (!value) {
        conversionError(QLatin1Char('$') + cell);
        return;
    }
    BusyWindow busy(this, true);
    Transaction t(*context().adapter);
    (void)(t.start() && t.address(address_) && t.put(static_cast<std::uint8_t>(r)) && t.put(*value));
    report(t.stop());
}

void TfrmLongI2C::btnReadOneClick()
{
    // The window stays enabled during these reads, so a second click can arrive; it returns at
    // once. setModified comes before the XX and address checks, so even a refused read marks the
    // window modified.
    const Inert inert(readOneBusy_);
    if (inert.wasBusy())
        return;
    setModified();
    const int r = current_;
    if (isXX(definition_.value(r))) {
        warn(kCannotReadXX);
        return;
    }
    if (!CheckAddress())
        return;
    BusyWindow busy(this, false);
    Transaction t(*context().adapter, strict());
    std::uint8_t byte = 0;
    const bool ok = t.readRegister(address_, static_cast<std::uint8_t>(r), {&byte, 1});
    const StatusCode code = t.stop();
    // The cell changes only if both the read and the stop succeeded; otherwise it keeps its old
    // text.
    if (ok && code == Status::Ok)
        definition_.setValue(r, hex2(byte));
    report(code);
}

void TfrmLongI2C::btnWriteClick()
{
    const bool byteMode = chbOneAtATime_->isChecked();
    if (!CheckAddress())
        return;
    // Byte Mode passes XX cells as gaps; block mode refuses any XX.
    const auto bytes = cellBytes(byteMode);
    if (!bytes)
        return;
    if (byteMode) {
        // One transaction per register; "XX" registers are left out.
        BusyWindow busy(this, false);
        StatusCode code = Status::Ok;
        // The vector index is the register number, since cellBytes starts at register 0. The loop
        // ends at the first failing stop, and that status is reported.
        for (int r = 0; r < static_cast<int>(bytes->size()) && code == Status::Ok; ++r) {
            const auto& value = (*bytes)[static_cast<std::size_t>(r)];
            if (!value)
                continue;
            Transaction t(*context().adapter);
            (void)(t.start() && t.address(address_) && t.put(static_cast<std::uint8_t>(r)) && t.put(*value));
            code = t.stop();
        }
        report(code);
        return;
    }
    BusyWindow busy(this, true);
    Transaction t(*context().adapter);
    // The block write sends register 0 and then every value in order. No entry is empty here,
    // since XX was refused.
    bool ok = t.start() && t.address(address_) && t.put(0x00);
    for (std::size_t r = 0; ok && r < bytes->size(); ++r)
        ok = t.put(*(*bytes)[r]);
    report(t.stop());
}

void TfrmLongI2C::btnReadClick()
{
    if (chbOneAtATime_->isChecked()) {
        const Inert inert(readOneBusy_);
        if (inert.wasBusy())
            return;
        setModified();
        if (!CheckAddress())
            return;
        BusyWindow busy(this, false);
        // A bad acknowledge status leaves its cell and goes on; any other
        // failure ends the run. The first failure is what the run reports.
        StatusCode first = Status::Ok;
        for (int r = 0; r <= definition_.maxRegister(); ++r) {
            Transaction t(*context().adapter, strict());
            std::uint8_t byte = 0;
            (void)t.readRegister(address_, static_cast<std::uint8_t>(r), {&byte, 1});
            const StatusCode code = t.stop();
            if (code == Status::Ok) {
                definition_.setValue(r, hex2(byte));
                continue;
            }
            if (first == Status::Ok)
                first = code;
            // Only ReadAckCorrupted lets the run go on to the next register.
            if (code != Status::ReadAckCorrupted)
                break;
        }
        report(first);
        return;
    }
    setModified();
    if (!CheckAddress())
        return;
    BusyWindow busy(this, true);
    // One byte per defined register: maxRegister 15 reads 16 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(definition_.maxRegister() + 1));
    Transaction t(*context().adapter);
    (void)(t.start() && t.address(address_) && t.put(0x00) && t.start() && t.address(address_ | 1)
           && t.read(bytes, [this](int i, std::uint8_t b) { definition_.setValue(i, hex2(b)); }));
    report(t.stop());
}

bool TfrmLongI2C::editorWrite(int r, std::uint8_t value)
{
    // Unlike CheckAddress, the field is parsed but never rewritten. There are no XX or cell checks
    // and no busy window. True only when the stop status is Ok.
    const auto address = twoHexDigits(edtAddress_->text());
    if (!address) {
        warn(kInvalidAddress);
        return false;
    }
    address_ = *address & 0xFE;
    Transaction t(*context().adapter);
    (void)(t.start() && t.address(address_) && t.put(static_cast<std::uint8_t>(r)) && t.put(value));
    const StatusCode code = t.stop();
    report(code);
    return code == Status::Ok;
}

}  // namespace tw

/*
 * Builds the PCK2001(M) window: eighteen output LEDs laid out from kRegisters, each tied to one
 * bit of one of three enable bytes. A toggled LED updates its byte and hex display through
 * outputChanged. Under Auto Write, it then sends all three bytes with SendBytes as one SMBus block
 * write at kAddress. Choosing the PCK2001M in the combo box clears and disables BUF_OUT4 to
 * BUF_OUT11 and masks their bits out of bytes 0 and 1. Enable All and Disable All change many LEDs
 * with Auto Write suspended and then send once.
 */
#include "devices/pck2001/pck2001_window.h"

#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/led.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tw {

namespace {

// One register's group box: first is the output number of its lowest LED, count the number of
// LEDs, and lowestBit the byte bit of that first output, so output first+i drives bit lowestBit+i.
struct RegisterRow {
    const char* group;
    const char* display;
    int first; // the output of bit 0
    int count;
    int lowestBit;
};

// Byte 2 carries only BUF_OUT16 and BUF_OUT17, in its top two bits: for BUF_OUT17, i = 1 and
// lowestBit 6 give mask 1 << 7 = 0x80.
constexpr std::array<RegisterRow, 3> kRegisters { {
    { "Byte 0 Register", "sttByte0", 0, 8, 0 },
    { "Byte 1 Register", "sttByte1", 8, 8, 0 },
    { "Byte 2 Register", "sttByte2", 16, 2, 6 },
} };

// The outputs the PCK2001M does not have.
constexpr int kFirstMissing = 4;
// Outputs 4 to 11 are bits 4-7 of byte 0 and bits 0-3 of byte 1, which is why
// cmbDeviceSelectChange keeps 0x0F of the first and 0xF0 of the second.
constexpr int kLastMissing = 11;

QString outputName(int n)
{
    return QStringLiteral("BUF_OUT%1").arg(n);
}

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmPCK2001::TfrmPCK2001(AppContext& context, QWidget* parent)
    : DeviceWindow(context, parent)
{
    setWindowTitle(QStringLiteral("PCK2001(M) Clock Buffer"));
    setKeyFilterEnabled(false);
    // The address lambda always returns the fixed kAddress; this window offers no address choice.
    access_ = makeRegisterAccess([] { return kAddress; });
    // A failed write through access_ unchecks Auto Write, so later LED changes are not sent until
    // the user turns it on again.
    access_->onWriteFailed = [this] { autoWriteBox()->setChecked(false); };

    // Sized first because the loop below fills outputs_ by output number, highest first within
    // each group, not in order.
    outputs_.resize(18);
    auto* registers = new QHBoxLayout;
    for (std::size_t r = 0; r < kRegisters.size(); ++r) {
        const RegisterRow& row = kRegisters[r];
        auto* group = new QGroupBox(QString::fromLatin1(row.group), this);
        setHint(group, QStringLiteral("Click checkboxes to enable/disable outputs"));
        auto* layout = new QVBoxLayout(group);
        displays_[r] = new LedMatrixHex(QString::fromLatin1(row.display), group);
        layout->addWidget(displays_[r], 0, Qt::AlignHCenter);
        // The highest output on top.
        for (int i = row.count - 1; i >= 0; --i) {
            const int n = row.first + i;
            auto* led = new LedCheckBox(group, QColor(0, 255, 0), QColor(0, 96, 0));
            led->setObjectName(outputName(n));
            led->setText(outputName(n) + QStringLiteral(": Inactive"));
            // Every LED gets the width of the longest caption, a two-digit output with Inactive,
            // so switching the text to Active never needs more room.
            led->setMinimumWidth(led->fontMetrics().horizontalAdvance(outputName(17) + QStringLiteral(": Inactive"))
                + 28);
            layout->addWidget(led);
            // The register index r and the single-bit mask are what outputChanged needs to find
            // the byte and change only this output's bit.
            outputs_[static_cast<std::size_t>(n)]
                = { led, static_cast<int>(r), static_cast<std::uint8_t>(1 << (row.lowestBit + i)) };
        }
        layout->addStretch(1);
        registers->addWidget(group, 0, Qt::AlignTop);
    }
    // Connected only once outputs_ is complete; each lambda keeps its own copy of the Output
    // entry.
    for (const Output& output : outputs_)
        connect(output.led, &QCheckBox::toggled, this, [this, output](bool on) { outputChanged(output, on); });

    auto* device = new QGroupBox(QStringLiteral("Device Selction"), this);
    setHint(device, QStringLiteral(" Select the device type from drop down list"));
    cmbDeviceSelect_ = new QComboBox(device);
    cmbDeviceSelect_->setObjectName(QStringLiteral("cmbDeviceSelect"));
    cmbDeviceSelect_->addItems({ QStringLiteral("PCK2001"), QStringLiteral("PCK2001M") });
    setHint(cmbDeviceSelect_, QStringLiteral("Select PCK2001 or PCK2001M"));
    connect(cmbDeviceSelect_, &QComboBox::currentIndexChanged, this, &TfrmPCK2001::cmbDeviceSelectChange);
    (new QVBoxLayout(device))->addWidget(cmbDeviceSelect_);

    auto* automatic = new QGroupBox(QStringLiteral(" Automatic Write"), this);
    AutoWriteBox* chbAuto = makeAutoWriteBox(QStringLiteral("chbAuto"));
    chbAuto->setParent(automatic);
    setHint(chbAuto, QStringLiteral("Automatically send changes to PCK2001(M) when enabled"));
    (new QVBoxLayout(automatic))->addWidget(chbAuto);

    auto* disableAll = button("btnDisableAll", "Disable All", this);
    auto* enableAll = button("btnEnableAll", "Enable All", this);
    auto* writeAll = button("btnWriteAll", "Write All", this);
    setHint(writeAll, QStringLiteral("Write all registers"));
    connect(disableAll, &QPushButton::clicked, this, &TfrmPCK2001::btnDisableAllClick);
    connect(enableAll, &QPushButton::clicked, this, &TfrmPCK2001::btnEnableAllClick);
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCK2001::btnWriteAllClick);

    auto* side = new QVBoxLayout;
    side->addWidget(device);
    side->addWidget(automatic);
    side->addWidget(enableAll);
    side->addWidget(disableAll);
    side->addWidget(writeAll);
    side->addStretch(1);
    registers->addLayout(side);
    registers->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(registers);
    layout->addStretch(1);
}

TfrmPCK2001::~TfrmPCK2001() = default;

void TfrmPCK2001::applyLaunchVariant(const QString& menuItem)
{
    {
        // Blocked so the index change does not call cmbDeviceSelectChange; the explicit call below
        // then runs once, even when the index was already right.
        const QSignalBlocker quiet(cmbDeviceSelect_);
        cmbDeviceSelect_->setCurrentIndex(menuItem == QLatin1String("mnuPCK2001M") ? 1 : 0);
    }
    cmbDeviceSelectChange();
}

QString TfrmPCK2001::simulatedChip() const
{
    return cmbDeviceSelect_->currentText();
}

bool TfrmPCK2001::mobile() const
{
    return cmbDeviceSelect_->currentIndex() == 1;
}

void TfrmPCK2001::outputChanged(const Output& output, bool checked)
{
    const QString name = output.led->objectName();
    output.led->setText(name + (checked ? QStringLiteral(": Active") : QStringLiteral(": Inactive")));
    std::uint8_t& value = bytes_[static_cast<std::size_t>(output.byte)];
    // Only this output's bit changes: byte 1 at 0x00 with BUF_OUT9 (mask 0x02) checked becomes
    // 0x02.
    value = checked ? (value | output.mask) : (value & ~output.mask);
    displays_[static_cast<std::size_t>(output.byte)]->setByte(value);
    if (autoWriteOn())
        (void)SendBytes();
}

void TfrmPCK2001::cmbDeviceSelectChange()
{
    // The LEDs change without a write; nothing is sent.
    AutoWriteSuspended quiet(autoWriteBox());
    // On the PCK2001M each missing LED is unchecked, which clears its bit through outputChanged,
    // and then disabled; choosing the PCK2001 enables them again but leaves them off.
    for (int n = kLastMissing; n >= kFirstMissing; --n) {
        LedCheckBox* led = outputs_[static_cast<std::size_t>(n)].led;
        if (mobile())
            led->setChecked(false);
        led->setEnabled(!mobile());
    }
    if (mobile()) {
        // The same bits are cleared directly and both displays refreshed, so bytes 0 and 1 end
        // with no bit of outputs 4 to 11 set.
        bytes_[0] &= 0x0F;
        bytes_[1] &= 0xF0;
        displays_[0]->setByte(bytes_[0]);
        displays_[1]->setByte(bytes_[1]);
    }
}

void TfrmPCK2001::setAll(bool enabled)
{
    // Read before the suspension below, so the single send afterwards follows the user's Auto
    // Write setting.
    const bool wasOn = autoWriteOn();
    {
        AutoWriteSuspended quiet(autoWriteBox());
        // Enabling skips disabled LEDs, so Enable All on a PCK2001M leaves outputs 4 to 11 off,
        // while disabling clears every LED; only LEDs that change state emit toggled and reach
        // outputChanged.
        for (const Output& output : outputs_)
            if (!enabled || output.led->isEnabled())
                output.led->setChecked(enabled);
    }
    // One block write carries all the changes, instead of one write per LED.
    if (wasOn)
        (void)SendBytes();
}

void TfrmPCK2001::btnDisableAllClick()
{
    setAll(false);
}

void TfrmPCK2001::btnEnableAllClick()
{
    setAll(true);
}

void TfrmPCK2001::btnWriteAllClick()
{
    (void)SendBytes();
}

StatusCode TfrmPCK2001::SendBytes()
{
    // A call made while a send is still in progress returns Ok without writing.
    BusyGuard guard(busy_);
    if (!guard)
        return Status::Ok;
    // SMBus block write: command code 0, byte count 3, the three bytes.
    const std::array<std::uint8_t, 4> block { 3, bytes_[0], bytes_[1], bytes_[2] };
    // The chain's status is returned to the caller; on a failure the onWriteFailed hook set in the
    // constructor unchecks Auto Write.
    return access_->chain(RegisterAccess::Kind::Write,
        [&block](Transaction& t) { (void)t.writeRegister(kAddress, 0x00, block); });
}

} // namespace tw

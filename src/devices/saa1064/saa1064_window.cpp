/*
 * Builds the SAA1064 window around regs_, the five registers by sub-address: 0 is the control byte
 * and 1 to 4 are the digits, each mirrored in the hex display of the same index. The control
 * boxes, the current slider and the digit LEDs change regs_ and that display. Under Auto Write,
 * SAAI2CDigit then sends that one register from its display text. Write All sends all five
 * displays in one transaction from sub-address 0, and Read Status reads one byte into the status
 * LED. The file menu saves or loads the address together with the registers, and clearing the
 * dynamic-mode box hides digits 3 and 4.
 */
#include "devices/saa1064/saa1064_window.h"

#include "formats/file_io.h"
#include "formats/saa1064_file.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace tw {

namespace {

const QString kFilter = QStringLiteral("Mem files (*.mem);;All files (*.*)");
const QString kSaveTitle = QStringLiteral("Save SAA1064 Data As");
// mnuOpenClick maps an even address a to combo item (a - 0x70) / 2, so 0x74 is item 2 of the
// kAddresses items.
constexpr std::uint8_t kFirstAddress = 0x70;
constexpr int kAddresses = 4;
// Slider position p lands in bits 6..4 as p << 4 and is shown as p * 3 mA: position 5 gives 0x50
// and 15.0.
constexpr std::uint8_t kCurrentBits = 0x70; // bits 6..4: 3 mA steps

struct ControlBoxRow {
    const char* caption;
};
// Caption i belongs to control bit i; bit 0, dynamic mode, also decides whether digits 3 and 4 are
// visible.
constexpr std::array<ControlBoxRow, 4> kControlBoxes { {
    { "Dynamic mode" },
    { "Digits 1 and 3 on" },
    { "Digits 2 and 4 on" },
    { "All segments on" },
} };

QString redBold(const QString& text)
{
    return panelMarkup(QStringLiteral("clRed"), text, Align::Center, true);
}

} // namespace

TfrmSAA1064::TfrmSAA1064(AppContext& context, QWidget* parent)
    : DeviceWindow(context, parent)
{
    setWindowTitle(QStringLiteral("SAA1064 LED Driver"));
    // Nothing here is typed: the address list keeps its own keys.
    setKeyFilterEnabled(false);
    fileMenu()->setObjectName(QStringLiteral("mnuSAA1064"));
    connect(addFileMenuItem("mnuOpen", QStringLiteral("Open")), &QAction::triggered, this,
        &TfrmSAA1064::mnuOpenClick);
    connect(addFileMenuItem("mnuSaveAs", QStringLiteral("Save As...")), &QAction::triggered, this,
        &TfrmSAA1064::mnuSaveAsClick);
    autoAccess_ = makeRegisterAccess([this] { return slaveAddress(); });
    // Only this access object has the hook: a failed single Auto Write write unchecks Auto Write,
    // while Write All and Read Status go through bus().
    autoAccess_->onWriteFailed = [this] { autoWriteBox()->setChecked(false); };

    auto* grbAddress = new QGroupBox(QStringLiteral("Device Address"), this);
    grbAddress->setObjectName(QStringLiteral("grbAddress"));
    setHint(grbAddress, QStringLiteral("  I²C Address"));
    AddressCombo* combo = makeAddressCombo(addressItems(kFirstAddress, kAddresses));
    combo->setParent(grbAddress);
    (new QVBoxLayout(grbAddress))->addWidget(combo);

    auto* grbAuto = new QGroupBox(QStringLiteral("Automatic Write"), this);
    grbAuto->setObjectName(QStringLiteral("grbAuto"));
    AutoWriteBox* chbEnabled = makeAutoWriteBox(QStringLiteral("chbEnabled"));
    chbEnabled->setParent(grbAuto);
    setHint(chbEnabled, QStringLiteral("When enabled, changes will immediately sent"));
    (new QVBoxLayout(grbAuto))->addWidget(chbEnabled);

    auto* grbWrite = new QGroupBox(QStringLiteral("Read and Write"), this);
    grbWrite->setObjectName(QStringLiteral("grbWrite"));
    auto* btnRead = new QPushButton(QStringLiteral("&Read Status"), grbWrite);
    btnRead->setObjectName(QStringLiteral("btnRead"));
    setHint(btnRead, QStringLiteral("Read the status register (LED on if set)"));
    ledStatus_ = new Led(QStringLiteral("ledStatus"), grbWrite);
    btnWrite_ = new QPushButton(QStringLiteral("&Write All"), grbWrite);
    btnWrite_->setObjectName(QStringLiteral("btnWrite"));
    setHint(btnWrite_, QStringLiteral("Write all registers"));
    connect(btnRead, &QPushButton::clicked, this, &TfrmSAA1064::btnReadClick);
    connect(btnWrite_, &QPushButton::clicked, this, &TfrmSAA1064::btnWriteClick);
    auto* writeLayout = new QGridLayout(grbWrite);
    writeLayout->addWidget(btnRead, 0, 0);
    writeLayout->addWidget(ledStatus_, 0, 1);
    writeLayout->addWidget(btnWrite_, 1, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(grbAddress);
    top->addWidget(grbAuto);
    top->addWidget(grbWrite);
    top->addWidget(buildControl());
    top->addStretch(1);
    auto* digits = new QHBoxLayout;
    for (int digit = 1; digit <= 4; ++digit)
        digits->addWidget(buildDigit(digit), 0, Qt::AlignTop);
    digits->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(digits);
    layout->addStretch(1);
    // Needs controlBoxes_ and digitGroups_ already filled by buildControl and buildDigit; the
    // dynamic-mode box starts unchecked, so digits 3 and 4 start hidden.
    followDynamicMode();
}

TfrmSAA1064::~TfrmSAA1064() = default;

QGroupBox* TfrmSAA1064::buildControl()
{
    auto* group = new QGroupBox(QStringLiteral("Control Register"), this);
    group->setObjectName(QStringLiteral("grbControl"));
    // Index 0 of displays_ is the control register, matching its sub-address.
    displays_[0] = new LedMatrixHex(QStringLiteral("edtControl"), group);
    auto* boxes = new QVBoxLayout;
    for (int bit = 0; bit < static_cast<int>(kControlBoxes.size()); ++bit) {
        auto* box = new QCheckBox(QString::fromLatin1(kControlBoxes[static_cast<std::size_t>(bit)].caption), group);
        box->setObjectName(QStringLiteral("chbControl%1").arg(bit));
        setHint(box, QStringLiteral("Control register bit %1").arg(bit));
        connect(box, &QCheckBox::toggled, this, [this, bit](bool on) { chbControlClick(bit, on); });
        controlBoxes_[static_cast<std::size_t>(bit)] = box;
        boxes->addWidget(box);
    }
    trbBright_ = new QSlider(Qt::Vertical, group);
    trbBright_->setObjectName(QStringLiteral("trbBright"));
    // Eight positions for the three current bits; a page step of 1 makes each click move one
    // position.
    trbBright_->setRange(0, 7);
    trbBright_->setPageStep(1);
    trbBright_->setTickPosition(QSlider::TicksRight);
    connect(trbBright_, &QSlider::valueChanged, this, &TfrmSAA1064::trbBrightChange);
    ledCurrent_ = new QLabel(group);
    ledCurrent_->setObjectName(QStringLiteral("ledCurrent"));
    ledCurrent_->setStyleSheet(QStringLiteral("QLabel { background: black; color: lime; padding: 2px 6px; }"));
    ledCurrent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label shows 0.0 until the slider first moves or a file is opened.
    showCurrent(0);
    auto* current = new QVBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("Current (mA)"), group));
    current->addWidget(ledCurrent_);
    current->addStretch(1);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(displays_[0], 0, Qt::AlignTop);
    layout->addLayout(boxes);
    layout->addWidget(trbBright_);
    layout->addLayout(current);
    return group;
}

QGroupBox* TfrmSAA1064::buildDigit(int digit)
{
    auto* group = new QGroupBox(QStringLiteral("Digit &%1").arg(digit), this);
    group->setObjectName(QStringLiteral("grbDigit%1").arg(digit));
    setHint(group, QStringLiteral("Checked=LED On.  Unchecked=LED Off"));
    // The display index is the digit's sub-address; digitLeds_ and digitGroups_ leave index 0
    // unused.
    displays_[static_cast<std::size_t>(digit)] = new LedMatrixHex(QStringLiteral("edtDigit%1").arg(digit), group);
    auto* leds = new BitColumn(QStringLiteral("chbDigit%1").arg(digit), {}, {}, group, BitStyle::LedsGreen);
    QStringList captions;
    // Captions run from Bit 7 at the top down to Bit 0.
    for (int bit = 7; bit >= 0; --bit)
        captions << QStringLiteral("Bit %1").arg(bit);
    leds->setFixedCaptions(captions);
    leds->setValue(0);
    connect(leds, &BitColumn::bitClicked, this, [this, digit](int bit, bool set) { chbDigitClick(digit, bit, set); });
    digitLeds_[static_cast<std::size_t>(digit)] = leds;
    digitGroups_[static_cast<std::size_t>(digit)] = group;
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(displays_[static_cast<std::size_t>(digit)], 0, Qt::AlignHCenter);
    layout->addWidget(leds);
    return group;
}

void TfrmSAA1064::showRegister(int subAddress)
{
    // The display shows regs_, so every path that changes a register calls this afterwards.
    displays_[static_cast<std::size_t>(subAddress)]->setByte(reg(subAddress));
}

void TfrmSAA1064::showCurrent(int position)
{
    // Position times 3 with one decimal place: 7 gives 21.0.
    ledCurrent_->setText(QString::number(position * 3.0, 'f', 1));
}

void TfrmSAA1064::followDynamicMode()
{
    // Digits 3 and 4 light only in dynamic mode; their values stay and are still written.
    const bool dynamic = controlBoxes_[0]->isChecked();
    digitGroups_[3]->setVisible(dynamic);
    digitGroups_[4]->setVisible(dynamic);
}

void TfrmSAA1064::chbDigitClick(int digit, int bit, bool set)
{
    std::uint8_t& value = regs_[static_cast<std::size_t>(digit)];
    // Sets or clears one bit of the digit's register: on digit 2, setting bit 3 turns 0x01 into
    // 0x09.
    const auto mask = static_cast<std::uint8_t>(1 << bit);
    value = set ? (value | mask) : (value & ~mask);
    showRegister(digit);
    if (autoWriteOn())
        (void)SAAI2CDigit(digit);
}

void TfrmSAA1064::chbControlClick(int bit, bool set)
{
    const auto mask = static_cast<std::uint8_t>(1 << bit);
    // Only the clicked bit changes; the current bits and bit 7 stay as they are.
    regs_[0] = set ? (regs_[0] | mask) : (regs_[0] & ~mask);
    showRegister(0);
    // Called for every bit, though only bit 0 changes what it shows.
    followDynamicMode();
    if (autoWriteOn())
        (void)SAAI2CDigit(0);
}

void TfrmSAA1064::trbBrightChange(int position)
{
    showCurrent(position);
    // Bit 7 is no control's: a move of the slider clears it.
    regs_[0] = static_cast<std::uint8_t>((regs_[0] & 0x0F) | (position << 4));
    showRegister(0);
    if (autoWriteOn())
        (void)SAAI2CDigit(0);
}

StatusCode TfrmSAA1064::SAAI2CDigit(int subAddress)
{
    // What the display shows is what goes out.
    const auto value = hexValue(displays_[static_cast<std::size_t>(subAddress)]->text()).value_or(0);
    // When hexValue gives no value, 0 is sent; the register index 0 to 4 is used as the
    // sub-address.
    return autoAccess_->WriteByte(static_cast<std::uint8_t>(subAddress), static_cast<std::uint8_t>(value));
}

void TfrmSAA1064::btnWriteClick()
{
    // A second click while a write is running returns at once.
    BusyGuard guard(writeBusy_);
    if (!guard)
        return;
    // Taken from the displays, as in SAAI2CDigit, with unreadable text sent as 0; one write at
    // sub-address 0 carries the control byte and then digits 1 to 4.
    std::array<std::uint8_t, 5> values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint8_t>(hexValue(displays_[i]->text()).value_or(0));
    const std::uint8_t a = slaveAddress();
    (void)bus().chain(RegisterAccess::Kind::Write, [&](Transaction& t) { (void)t.writeRegister(a, 0x00, values); });
}

void TfrmSAA1064::btnReadClick()
{
    BusyGuard guard(readBusy_);
    if (!guard)
        return;
    std::uint8_t status = 0;
    // On a failed read the LED keeps its previous state; it lights only for a byte of exactly
    // 0x80, so any other bit set as well leaves it dark.
    if (bus().ReadDirectAt(slaveAddress(), { &status, 1 }) == Status::Ok)
        ledStatus_->setLit(status == 0x80);
}

void TfrmSAA1064::mnuSaveAsClick()
{
    const QString path = context().prompter->saveFileName(this, kSaveTitle, QString(), kFilter, QStringLiteral("mem"));
    // An empty path writes nothing.
    if (path.isEmpty())
        return;
    // The record holds the selected address and regs_, not the display texts.
    const QByteArray record = saa1064::writeRecord({ slaveAddress(), regs_ });
    // On failure the path is shown with native separators next to the error text.
    if (const FileResult saved = saveRecordKeepingTail(path, record); !saved.ok)
        (void)context().prompter->ask(this, QMessageBox::Warning, kSaveTitle,
            QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), saved.error),
            QMessageBox::Ok);
}

void TfrmSAA1064::mnuOpenClick()
{
    // Held for the whole load, so the box and slider changes below send nothing even with Auto
    // Write on.
    AutoWriteSuspended quiet(autoWriteBox());
    context().status->ResetWarning();
    const QString path
        = context().prompter->openFileName(this, QStringLiteral("Open SAA1064 Data File"), QString(), kFilter);
    if (path.isEmpty())
        return;
    // The whole file is read before anything changes: a short or unreadable
    // file leaves the window as it was.
    const auto bytes = readWholeFile(path);
    const auto record = bytes ? saa1064::readRecord(*bytes) : std::nullopt;
    if (!record) {
        showStatus(redBold(QStringLiteral("Invalid Data File")));
        return;
    }
    setWindowTitle(QFileInfo(path).fileName());
    // Only even addresses from 0x70 map to an item: 0x76 gives 3, while 0x71 (odd) and 0x78 (item
    // 4) are refused. The registers are loaded even when the address is refused, and the combo
    // keeps its selection.
    const int item = (record->address - kFirstAddress) / 2;
    if (record->address % 2 == 0 && item >= 0 && item < kAddresses)
        addressCombo()->selectItem(item);
    else
        showStatus(redBold(QStringLiteral("Invalid address in datafile")));
    btnWrite_->setFocus();
    // regs_ is set before the control boxes: each setChecked that changes a box calls
    // chbControlClick, which rewrites that bit of regs_[0] from the box, here to the value just
    // loaded.
    regs_ = record->registers;
    showRegister(0);
    {
        // The slider follows bits 6..4 without touching the control byte (bit 7 stays).
        const QSignalBlocker still(trbBright_);
        // A control byte of 0xB1 sets the slider to 3 and the label to 9.0, and bit 7 stays set.
        trbBright_->setValue((regs_[0] & kCurrentBits) >> 4);
    }
    showCurrent(trbBright_->value());
    for (int bit = 0; bit < static_cast<int>(controlBoxes_.size()); ++bit)
        controlBoxes_[static_cast<std::size_t>(bit)]->setChecked((regs_[0] >> bit) & 1);
    for (int digit = 1; digit <= 4; ++digit) {
        showRegister(digit);
        digitLeds_[static_cast<std::size_t>(digit)]->setValue(reg(digit));
    }
}

} // namespace tw

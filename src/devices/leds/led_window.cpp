#include "devices/leds/led_window.h"

#include <QLabel>
#include <QSlider>

#include "devices/leds/led_texts.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/busy_guard.h"
#include "widgets/four_way_switch.h"
#include "widgets/hex_field.h"
#include "widgets/status_panels.h"
#include "widgets/value_display.h"

namespace tw {

namespace {

void light(QLabel* label, bool lit)
{
    const QString colour = lit ? QStringLiteral("clGreen") : QStringLiteral("clRed");
    label->setProperty("colourName", colour);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colourByName(colour));
    label->setPalette(p);
}

}  // namespace

LedDriverWindow::LedDriverWindow(AppContext& context, const LedWindowRow& row, QWidget* parent)
    : DeviceWindow(context, parent),
      row_(row),
      chip_(*findLedChip(row.chip)),
      map_(chip_.leds),
      // The window starts from what the chip holds at power-on.
      selectors_(static_cast<std::size_t>(map_.selectors()), chip_.resetSelector),
      displays_(static_cast<std::size_t>(map_.count()), nullptr),
      leds_(static_cast<std::size_t>(chip_.leds))
{
    setWindowTitle(QString::fromUtf8(row_.caption));
    // Nothing here is typed but the address, which takes its own keys.
    setKeyFilterEnabled(false);
    autoAccess_ = makeRegisterAccess([this] { return slaveAddress(); });
    autoAccess_->onWriteFailed = [this] { autoWriteBox()->setChecked(false); };
    buildLayout();
}

LedDriverWindow::~LedDriverWindow() = default;

void LedDriverWindow::FormCreate()
{
    addressCombo()->selectItem(row_.addressItem);
}

QString LedDriverWindow::simulatedChip() const
{
    return QString::fromLatin1(chip_.name);
}

void LedDriverWindow::showRegister(int number, std::uint8_t value)
{
    displays_[static_cast<std::size_t>(number)]->setByte(value);
}

std::uint8_t LedDriverWindow::position(int registerNumber) const
{
    for (int channel = 0; channel < 2; ++channel) {
        const Channel& c = channels_[static_cast<std::size_t>(channel)];
        if (registerNumber == map_.prescaler(channel))
            return static_cast<std::uint8_t>(c.period->value());
        if (registerNumber == map_.duty(channel))
            return static_cast<std::uint8_t>(c.duty->value());
    }
    return 0;
}

void LedDriverWindow::showMode(int led)
{
    const int mode = LedRegisterMap::modeIn(selectors_[static_cast<std::size_t>(LedRegisterMap::selectorOf(led))], led);
    LedControls& controls = leds_[static_cast<std::size_t>(led)];
    if (controls.text)
        controls.text->setText(QString::fromLatin1(ledModeNames(ledMode(chip_, mode)).text));
    for (int m = 0; m < 4; ++m)
        if (QLabel* label = controls.labels[static_cast<std::size_t>(m)])
            light(label, m == mode);
}

StatusCode LedDriverWindow::WriteByte(int registerNumber, std::uint8_t value)
{
    return autoAccess_->WriteByte(static_cast<std::uint8_t>(registerNumber), value);
}

void LedDriverWindow::trbPeriodChange(int channel, int position)
{
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    const int reg = map_.prescaler(channel);
    showRegister(reg, static_cast<std::uint8_t>(position));
    c.periodText->setText(periodText(chip_.divider, position));
    c.frequencyText->setText(frequencyText(chip_.divider, position, row_.frequencyDecimals));
    if (autoWriteOn())
        (void)WriteByte(reg, static_cast<std::uint8_t>(position));
}

void LedDriverWindow::trbDCChange(int channel, int position)
{
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    const int reg = map_.duty(channel);
    showRegister(reg, static_cast<std::uint8_t>(position));
    c.dutyText->setText(dutyText(position, chip_.invertedDuty));
    if (autoWriteOn())
        (void)WriteByte(reg, static_cast<std::uint8_t>(position));
}

void LedDriverWindow::vswLEDChange(int led, int mode)
{
    const int index = LedRegisterMap::selectorOf(led);
    std::uint8_t& selector = selectors_[static_cast<std::size_t>(index)];
    selector = LedRegisterMap::withMode(selector, led, mode);
    showRegister(map_.selector(index), selector);
    showMode(led);
    if (autoWriteOn())
        (void)WriteByte(map_.selector(index), selector);
}

void LedDriverWindow::btnWriteClick()
{
    BusyGuard guard(writeBusy_);
    if (!guard)
        return;
    std::vector<std::uint8_t> bytes;
    for (int reg = map_.prescaler(0); reg <= map_.duty(1); ++reg)
        bytes.push_back(position(reg));
    bytes.insert(bytes.end(), selectors_.begin(), selectors_.end());
    const std::uint8_t a = slaveAddress();
    // Write All leaves Auto Write as it is, whatever happens.
    (void)bus().chain(RegisterAccess::Kind::Write,
                      [&](Transaction& t) { (void)t.writeRegister(a, map_.writeAllControl(), bytes); });
}

void LedDriverWindow::btnReadInputClick()
{
    BusyGuard guard(inputBusy_);
    if (!guard)
        return;
    std::vector<std::uint8_t> inputs(static_cast<std::size_t>(map_.inputs()));
    if (bus().ReadBytes(map_.readInputControl(), inputs) != Status::Ok)
        return;
    for (int i = 0; i < map_.inputs(); ++i)
        showRegister(i, inputs[static_cast<std::size_t>(i)]);
}

void LedDriverWindow::btnReadClick()
{
    BusyGuard guard(readBusy_);
    if (!guard)
        return;
    const std::vector<int> order = map_.readAllOrder();
    std::vector<std::uint8_t> bytes(order.size());
    const std::uint8_t a = slaveAddress();
    // Counted by the read's byte hook, which an adapter of whole messages calls
    // at the STOP, after the body below has returned: it lives out here.
    int good = 0;
    (void)bus().chain(
        RegisterAccess::Kind::Read,
        [&](Transaction& t) {
            const bool read = t.start() && t.address(a) && t.put(map_.readAllControl()) && t.start()
                              && t.address(static_cast<std::uint8_t>(a | 1))
                              && t.read(bytes, [&good](int, std::uint8_t) { ++good; });
            // A read that a bad acknowledge status ended before its last byte:
            // some chips get one more byte, read as the last, before the STOP.
            // An adapter that moves whole messages has already ended the read
            // by the time its status is known, and a lone byte after it is no
            // message, so there the read ends with its STOP alone.
            if (!read && !t.collectsMessages() && t.code() == Status::ReadAckCorrupted
                && row_.extraByteAfterEarlyFailure && good + 1 < static_cast<int>(bytes.size())) {
                std::uint8_t status = 0;
                (void)context().adapter->I2CGetByte(1, status);
            }
        },
        [&](StatusCode code) {
            if (code != Status::Ok)
                return;
            std::vector<std::uint8_t> registers(bytes.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                registers[static_cast<std::size_t>(order[i])] = bytes[i];
            refresh(registers);
        });
}

void LedDriverWindow::refresh(const std::vector<std::uint8_t>& registers)
{
    // A refresh never writes: Auto Write is off while the controls move, and
    // each control that moves runs its own change, which keeps displays and
    // texts in step.
    AutoWriteSuspended quiet(autoWriteBox());
    for (int i = 0; i < map_.inputs(); ++i)
        showRegister(i, registers[static_cast<std::size_t>(i)]);
    for (int channel = 0; channel < 2; ++channel) {
        Channel& c = channels_[static_cast<std::size_t>(channel)];
        c.period->setValue(registers[static_cast<std::size_t>(map_.prescaler(channel))]);
        c.duty->setValue(registers[static_cast<std::size_t>(map_.duty(channel))]);
    }
    for (int index = 0; index < map_.selectors(); ++index) {
        const std::uint8_t value = registers[static_cast<std::size_t>(map_.selector(index))];
        selectors_[static_cast<std::size_t>(index)] = value;
        showRegister(map_.selector(index), value);
    }
    for (int led = 0; led < chip_.leds; ++led)
        leds_[static_cast<std::size_t>(led)].modeSwitch->setValue(
            LedRegisterMap::modeIn(selectors_[static_cast<std::size_t>(LedRegisterMap::selectorOf(led))], led));
}

}  // namespace tw

#include "bus/sim/led_driver.h"

namespace tw::sim {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

}  // namespace

LedDriver::LedDriver(std::uint8_t address, const LedChip& chip)
    : address_(address & 0xFE), chip_(chip), map_(chip.leds), regs_(static_cast<std::size_t>(map_.count()), 0)
{
    for (int channel = 0; channel < 2; ++channel) {
        regs_[static_cast<std::size_t>(map_.prescaler(channel))] = chip.resetPrescaler;
        regs_[static_cast<std::size_t>(map_.duty(channel))] = 0x80;
    }
    for (int s = 0; s < map_.selectors(); ++s)
        regs_[static_cast<std::size_t>(map_.selector(s))] = chip.resetSelector;
}

bool LedDriver::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    controlNext_ = (addressByte & 1) == 0;
    return true;
}

void LedDriver::advance()
{
    if (autoIncrement_)
        pointer_ = (pointer_ + 1) % map_.count();
}

bool LedDriver::onWrite(std::uint8_t byte)
{
    if (controlNext_) {
        controlNext_ = false;
        const int number = byte & map_.pointerMask();
        // A register the chip does not have is refused, so a wrong control byte
        // shows on the bus rather than landing somewhere unseen.
        if (number >= map_.count())
            return false;
        pointer_ = number;
        autoIncrement_ = (byte & kLedAutoIncrement) != 0;
        return true;
    }
    // The input registers take the byte and drop it.
    if (pointer_ >= map_.inputs())
        regs_[static_cast<std::size_t>(pointer_)] = byte;
    advance();
    return true;
}

std::uint8_t LedDriver::onRead()
{
    const std::uint8_t value = reg(pointer_);
    advance();
    return value;
}

bool LedDriver::channelLow(int channel) const
{
    // The count runs from 0 to 255 once a period of (PSC + 1) / divider seconds.
    const std::int64_t psc = regs_[static_cast<std::size_t>(map_.prescaler(channel))];
    const std::int64_t ticks = nowMicros() * chip_.divider * 256 / ((psc + 1) * kMicrosPerSecond);
    const int count = static_cast<int>(ticks % 256);
    const int duty = regs_[static_cast<std::size_t>(map_.duty(channel))];
    return chip_.invertedDuty ? count >= duty : count < duty;
}

bool LedDriver::pinLow(int led) const
{
    const std::uint8_t selector = regs_[static_cast<std::size_t>(map_.selector(LedRegisterMap::selectorOf(led)))];
    switch (ledMode(chip_, LedRegisterMap::modeIn(selector, led))) {
    case LedMode::On:
        return true;
    case LedMode::Off:
        return false;
    case LedMode::Pwm0:
        return channelLow(0);
    case LedMode::Pwm1:
        return channelLow(1);
    }
    return false;
}

std::uint8_t LedDriver::reg(int number) const
{
    if (number >= map_.inputs())
        return regs_[static_cast<std::size_t>(number)];
    // Input register n holds LEDs 8n to 8n + 7; bits without a pin read 0.
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int led = 8 * number + bit;
        if (led < chip_.leds && !pinLow(led))
            value = static_cast<std::uint8_t>(value | (1 << bit));
    }
    return value;
}

std::string LedDriver::describe() const
{
    return std::to_string(chip_.leds) + "-bit LED " + (chip_.blinker ? "blinker (" : "dimmer (") + chip_.name + ")";
}

}  // namespace tw::sim

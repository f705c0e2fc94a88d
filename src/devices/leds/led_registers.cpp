#include "devices/leds/led_registers.h"

#include <array>

namespace tw {

namespace {

// The dimmers blink at (PSC + 1) / 152 seconds and start dark with both
// prescalers at 0. Among the blinkers the PCA9550 and PCA9551 divide by 38,
// the PCA9552 and PCA9553 by 44; all start with every LED off (mode 1) and both
// prescalers at 0xFF. LEDs that a selector register has no pin for stay 0.
constexpr std::array<LedChip, 8> kChips{{
    {"PCA9530", 2, 152, false, false, 0x00, 0x00},
    {"PCA9531", 8, 152, false, false, 0x00, 0x00},
    {"PCA9532", 16, 152, false, false, 0x00, 0x00},
    {"PCA9533", 4, 152, false, false, 0x00, 0x00},
    {"PCA9550", 2, 38, true, false, 0xFF, 0x05},
    {"PCA9551", 8, 38, true, true, 0xFF, 0x55},
    {"PCA9552", 16, 44, true, false, 0xFF, 0x55},
    {"PCA9553", 4, 44, true, true, 0xFF, 0x55},
}};

}  // namespace

const LedChip* findLedChip(std::string_view name)
{
    for (const LedChip& chip : kChips)
        if (name == chip.name)
            return &chip;
    return nullptr;
}

std::vector<int> LedRegisterMap::readAllOrder() const
{
    std::vector<int> order;
    for (int i = 1; i <= count(); ++i)
        order.push_back(i % count());
    return order;
}

std::uint8_t LedRegisterMap::withMode(std::uint8_t selector, int led, int mode)
{
    const int shift = 2 * (led % 4);
    return static_cast<std::uint8_t>((selector & ~(0x03 << shift)) | ((mode & 0x03) << shift));
}

int LedRegisterMap::modeIn(std::uint8_t selector, int led)
{
    return (selector >> (2 * (led % 4))) & 0x03;
}

LedMode ledMode(const LedChip& chip, int value)
{
    switch (value & 0x03) {
    case 0:
        return chip.blinker ? LedMode::On : LedMode::Off;
    case 1:
        return chip.blinker ? LedMode::Off : LedMode::On;
    case 2:
        return LedMode::Pwm0;
    default:
        return LedMode::Pwm1;
    }
}

}  // namespace tw

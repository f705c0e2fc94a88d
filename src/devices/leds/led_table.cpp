#include "devices/leds/led_table.h"

#include <QtGlobal>
#include <cstring>

namespace tw {

namespace {

constexpr std::array<const char*, 4> kNamedByLed{nullptr, nullptr, nullptr, nullptr};
// The 2-bit dimmer's first LED has labels of its own.
constexpr std::array<const char*, 4> kPca9530Led0{"lblPWM1Rate", "lblPWM0Rate", "lblOn", "lblOff"};

// Columns: chip, caption, first address, addresses, item at opening, editable,
// frequency decimals, mode shown, LED 0 labels, registers caption, Read Input
// and Read All buttons, extra byte, first frequency texts, Auto Write hint,
// LED group hint.
const std::array<LedWindowRow, 8> kRows{{
    {"PCA9530", "PCA9530 2-bit LED Dimmer", 0xC0, 2, 0, true, 3, ModeShown::Labels, kPca9530Led0, "Registers",
     "AdvGlowButton1", "AdvGlowButton2", false, "152.00 Hz", nullptr, nullptr},
    {"PCA9533", "PCA9533 4-bit LED Dimmer", 0xC4, 2, 0, false, 3, ModeShown::Labels, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnRead", false, "152.00 Hz", nullptr, nullptr},
    {"PCA9531", "PCA9531 8-bit LED Driver / Blinker", 0xC0, 8, 6, false, 3, ModeShown::Text, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnReadAll", true, nullptr, nullptr, nullptr},
    {"PCA9532", "PCA9532 16-bit LED Driver / Blinker", 0xC0, 8, 0, false, 3, ModeShown::Text, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnReadAll", false, nullptr, nullptr, nullptr},
    {"PCA9550", "PCA9550 2-bit LED Driver / Blinker", 0xC0, 2, 0, true, 5, ModeShown::Text, kNamedByLed,
     "Registers", "AdvGlowButton1", "AdvGlowButton2", false, nullptr, nullptr, nullptr},
    {"PCA9553", "PCA9553 4-bit LED Driver / Blinker", 0xC4, 2, 0, false, 5, ModeShown::Labels, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnReadAll", false, nullptr, nullptr, nullptr},
    {"PCA9551", "PCA9551 8-bit LED Driver / Blinker", 0xC0, 8, 6, false, 3, ModeShown::Text, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnReadAll", true, nullptr, nullptr, nullptr},
    {"PCA9552", "PCA9552 16-bit LED Driver / Blinker", 0xC0, 8, 0, false, 3, ModeShown::Text, kNamedByLed,
     "Registers (hex)", "btnReadInput", "btnReadAll", false, nullptr, "Enable/disable auto write feature",
     "Select the LED operation mode"},
}};

// By LedMode: Off, On, Pwm0, Pwm1.
constexpr std::array<LedModeNames, 4> kModeNames{{
    {"OFF", "Off", "Off", 3},
    {"ON", "On", "On", 2},
    {"PWM0", "PWM0 Rate", "PWM0", 1},
    {"PWM1", "PWM1 Rate", "PWM1", 0},
}};

}  // namespace

const LedModeNames& ledModeNames(LedMode mode)
{
    return kModeNames[static_cast<std::size_t>(mode)];
}

const LedWindowRow& ledWindowRow(const char* chip)
{
    for (const LedWindowRow& row : kRows)
        if (std::strcmp(row.chip, chip) == 0)
            return row;
    qFatal("no LED window row for %s", chip);
}

}  // namespace tw

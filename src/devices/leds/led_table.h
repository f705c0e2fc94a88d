#pragma once
// The eight LED dimmer and blinker windows as data: one row each, read by the
// one window implementation. What follows from the chip (register numbers,
// power-on values, divider, mode encoding) comes from its LedChip; a row holds
// what the windows themselves differ in.
#include <array>
#include <cstdint>

#include "devices/leds/led_registers.h"

namespace tw {

// How a window shows an LED's mode.
enum class ModeShown {
    Labels,  // four labels beside the switch, the one of the mode lit green
    Text,    // one text under the switch ("OFF", "ON", "PWM0", "PWM1")
};

struct LedWindowRow {
    const char* chip;     // "PCA9530": a name findLedChip() knows
    const char* caption;  // the window title
    std::uint8_t firstAddress;
    int addresses;    // items from the first address in steps of two
    int addressItem;  // the item selected when the window opens
    // An editable address combo, where only an item of the list counts.
    bool editableAddress;
    int frequencyDecimals;
    ModeShown modeShown;
    // The names of LED 0's four labels (PWM1, PWM0, On, Off) where they do not
    // follow lblLED0PWM1 ... lblLED0Off.
    std::array<const char*, 4> led0Labels;
    const char* registersCaption;
    const char* btnReadInput;
    const char* btnReadAll;
    // After a bad acknowledge status ends Read All early, one more byte is read
    // as the last byte before the STOP.
    bool extraByteAfterEarlyFailure;
    // The frequency texts' first words, where they differ from what the
    // prescaler's start value gives.
    const char* initialFrequencyText;
    // Hints that only some windows give (nullptr: none).
    const char* autoWriteHint;
    const char* ledGroupHint;
};

// What each meaning of a mode is called: the text under a switch ("PWM0"), a
// label's caption ("PWM0 Rate") and the end of its name (lblLED2PWM0), and the
// place of LED 0's label in LedWindowRow::led0Labels.
struct LedModeNames {
    const char* text;
    const char* caption;
    const char* suffix;
    int led0Slot;
};
[[nodiscard]] const LedModeNames& ledModeNames(LedMode mode);

// The row of a window by its chip ("PCA9553"); the program stops on another name.
[[nodiscard]] const LedWindowRow& ledWindowRow(const char* chip);

}  // namespace tw

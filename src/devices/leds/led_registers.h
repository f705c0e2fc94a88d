#pragma once
// The register design the LED dimmers (PCA9530 to PCA9533) and blinkers
// (PCA9550 to PCA9553) share, free of widgets: input registers, two channels of
// prescaler and duty register, and selector registers with two bits per LED.
// Everything follows from the number of LEDs; the chips differ beyond that only
// in their oscillator divider, their mode encoding and their power-on values.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

// What a selector's two bits make of an LED.
enum class LedMode { Off, On, Pwm0, Pwm1 };

struct LedChip {
    const char* name;  // "PCA9551"
    int leds;
    // One blink lasts (PSC + 1) / divider seconds.
    int divider;
    // Blinkers encode mode 0 as on and 1 as off; dimmers the other way round.
    bool blinker;
    // The LED is on while the count is at or past the duty register, so for
    // (256 - PWM) / 256 of the period, rather than for PWM / 256.
    bool invertedDuty;
    // Power-on values: both prescalers, and every selector register.
    std::uint8_t resetPrescaler;
    std::uint8_t resetSelector;
};

// The eight chips; nullptr for another name.
[[nodiscard]] const LedChip* findLedChip(std::string_view name);

// The control byte's bit that moves the register pointer on after each byte; the
// pointer wraps to register 0 after the last register.
constexpr std::uint8_t kLedAutoIncrement = 0x10;

// Register numbers of a chip with a given number of LEDs: the input registers
// first (one per eight LEDs), then PSC0, PWM0, PSC1, PWM1, then the selectors
// (one per four LEDs).
class LedRegisterMap {
public:
    explicit LedRegisterMap(int leds) : leds_(leds) {}

    [[nodiscard]] int leds() const { return leds_; }
    [[nodiscard]] int inputs() const { return (leds_ + 7) / 8; }
    [[nodiscard]] int selectors() const { return (leds_ + 3) / 4; }
    [[nodiscard]] int count() const { return inputs() + 4 + selectors(); }
    [[nodiscard]] int prescaler(int channel) const { return inputs() + 2 * channel; }
    [[nodiscard]] int duty(int channel) const { return inputs() + 2 * channel + 1; }
    [[nodiscard]] int selector(int index) const { return inputs() + 4 + index; }
    // The control byte's bits that number a register: three, or four where
    // there are more than eight registers.
    [[nodiscard]] std::uint8_t pointerMask() const { return count() > 8 ? 0x0F : 0x07; }

    // Write All: auto-increment from PSC0 over every writable register.
    [[nodiscard]] std::uint8_t writeAllControl() const
    {
        return static_cast<std::uint8_t>(kLedAutoIncrement | prescaler(0));
    }
    // Read All starts at register 1 and reads one byte per register, so the
    // wrap-around brings register 0 last.
    [[nodiscard]] static constexpr std::uint8_t readAllControl() { return kLedAutoIncrement | 1; }
    // The register each byte of Read All comes from, in the order read.
    [[nodiscard]] std::vector<int> readAllOrder() const;
    // Read Input reads the input registers from register 0: a single one without
    // auto-increment, two with it.
    [[nodiscard]] std::uint8_t readInputControl() const { return inputs() > 1 ? kLedAutoIncrement : 0x00; }

    // LED n sits in selector n / 4, in bits 2k + 1..2k with k = n mod 4.
    [[nodiscard]] static int selectorOf(int led) { return led / 4; }
    [[nodiscard]] static std::uint8_t withMode(std::uint8_t selector, int led, int mode);
    [[nodiscard]] static int modeIn(std::uint8_t selector, int led);

private:
    int leds_;
};

// What a mode value (0 to 3) means on this chip.
[[nodiscard]] LedMode ledMode(const LedChip& chip, int value);

}  // namespace tw

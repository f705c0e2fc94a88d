#pragma once
// The texts of the LED dimmer and blinker windows: blink period, frequency and
// duty cycle of a slider position. Each value is an exact ratio of integers,
// rounded once (a half away from zero) at its last decimal or at its last
// significant digit, whichever comes first, and written with all its decimals
// and the user's decimal separator.
#include <QString>
#include <cstdint>

namespace tw {

// numerator / denominator rounded at `decimals` decimals or at `significant`
// significant digits, whichever keeps fewer, then written with `decimals`
// decimals: (1, 152, 3, 5) gives "0.007", (40, 3, 5, 6) gives "13.33330".
// Exact for numbers whose scaled magnitude fits 62 bits.
[[nodiscard]] QString roundedText(std::int64_t numerator, std::int64_t denominator, int decimals, int significant);

// The chip's oscillator divides so that one blink lasts (position + 1) / divider
// seconds: "0.007 sec" at position 0 with divider 152.
[[nodiscard]] QString periodText(int divider, int position);
// divider / (position + 1) with the given decimals and six significant digits:
// "152.000 Hz".
[[nodiscard]] QString frequencyText(int divider, int position, int decimals);
// position / 256 of the period, as a percentage with two decimals ("50.00 %");
// inverted: the rest of the period (chips whose LED is on while the count is
// past the register).
[[nodiscard]] QString dutyText(int position, bool inverted);

}  // namespace tw

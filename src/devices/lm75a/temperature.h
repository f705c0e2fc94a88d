#pragma once
// The temperature arithmetic of the LM75A and NE1617 windows, free of widgets:
// register bytes to counts and back, counts to the texts the windows show, and a
// reading to a point of the strip chart.
#include <QString>
#include <array>
#include <cstdint>

namespace tw {

// LM75A Temp register: bits 15..5 hold a two's-complement count of 0.125 °C
// steps (-1024..1023); bits 4..0 mean nothing.
[[nodiscard]] int lm75TempCount(std::uint16_t raw);
// Thyst and TOS: bits 15..7 hold a count of 0.5 °C steps (-256..255).
[[nodiscard]] int lm75LimitCount(std::uint16_t raw);
// The two bytes a limit count is written as, most significant first
// (150 gives 4B 00, -1 gives FF 80).
[[nodiscard]] std::array<std::uint8_t, 2> lm75LimitBytes(int count);
[[nodiscard]] std::uint16_t lm75LimitRaw(int count);

// "25.125°C", "-0.250°C": a count of 0.125 °C steps with three decimals.
[[nodiscard]] QString lm75TempText(int count);
// "75.0°C", "-0.5°C": a count of 0.5 °C steps with one decimal.
[[nodiscard]] QString lm75LimitText(int count);
// "0x1920" and "0x1F": the register as the hex displays show it.
[[nodiscard]] QString hexWordText(std::uint16_t raw);
[[nodiscard]] QString hexByteText(std::uint8_t value);

// A temperature reading as the strip chart plots it: the whole degree nearest to
// it (a half goes to the even neighbour), clipped to the chart's 0..100.
[[nodiscard]] int chartSample(int tempCount);

// The NE1617's temperature and limit bytes: signed whole degrees.
[[nodiscard]] inline int signedByte(std::uint8_t value)
{
    return static_cast<std::int8_t>(value);
}

}  // namespace tw

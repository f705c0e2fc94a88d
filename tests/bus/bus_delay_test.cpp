#include <gtest/gtest.h>

#include "bus/bus_delay.h"

namespace tw {
namespace {

TEST(I2CDelay, NeverReturnsBeforeTheRequestedTimeOnTheRealClock)
{
    SpinDelay delay;
    for (const int micros : {0, 20, 150, 1000}) {
        const auto start = std::chrono::steady_clock::now();
        delay.I2CDelay(micros);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::microseconds(micros)) << micros;
        EXPECT_LT(waited, std::chrono::microseconds(micros) + std::chrono::milliseconds(50)) << micros;
    }
}

TEST(I2CDelay, EndsOnTheFirstReadingPastTheTargetOfACoarseClock)
{
    // A clock that moves 400 ns per reading: a 1 µs wait needs readings until it
    // is strictly past start + 1000 ns.
    std::int64_t now = 0;
    int readings = 0;
    SpinDelay delay([&] {
        ++readings;
        now += 400;
        return std::chrono::nanoseconds(now);
    });
    delay.I2CDelay(1);
    // Start reading 400, target 1400: 800 and 1200 are not past it, 1600 is.
    EXPECT_EQ(now, 1600);
    EXPECT_EQ(readings, 4);

    now = 0;
    readings = 0;
    delay.I2CDelay(0);  // the first reading after the start one has moved on
    EXPECT_EQ(readings, 2);

    now = 0;
    readings = 0;
    delay.I2CDelay(-5);  // a negative request waits like 0
    EXPECT_EQ(readings, 2);
}

}  // namespace
}  // namespace tw

#include <gtest/gtest.h>

#include "bus/bus_delay.h"

#include <vector>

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

TEST(I2CDelay, SleepsThroughALongWaitAndSpinsOnlyItsLastMillisecond)
{
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    struct Case {
        const char* name;
        std::int32_t micros;
        nanoseconds oversleep;              // how late the sleeper wakes
        std::vector<nanoseconds> sleeps;    // what the wait asks of the sleeper
        int spun;                           // clock readings after the start one
    };
    // The clock reads 100 µs at the start, so the target is 100 µs + the wait.
    const Case cases[] = {
        // 5 ms: sleep 4 ms, then spin through the last 1 ms (4200 to 5200 µs).
        {"write cycle", 5000, nanoseconds(0), {microseconds(4000)}, 11},
        // A sleep that wakes 300 µs late leaves 700 µs to spin.
        {"late wake-up", 5000, microseconds(300), {microseconds(4000)}, 8},
        // Waking past the target ends the wait at the first reading.
        {"very late wake-up", 5000, microseconds(1500), {microseconds(4000)}, 1},
        // Up to the spin tail nothing is slept.
        {"short wait", 1000, nanoseconds(0), {}, 11},
        {"zero", 0, nanoseconds(0), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A clock that moves 100 µs per reading, and by whatever is slept.
        nanoseconds now{0};
        int readings = 0;
        std::vector<nanoseconds> sleeps;
        SpinDelay delay(
            [&] {
                ++readings;
                now += microseconds(100);
                return now;
            },
            [&](nanoseconds time) {
                sleeps.push_back(time);
                now += time + c.oversleep;
            });
        delay.I2CDelay(c.micros);
        EXPECT_EQ(sleeps, c.sleeps);
        EXPECT_EQ(readings - 1, c.spun);
        EXPECT_GT(now, microseconds(100) + microseconds(c.micros));
    }
}

}  // namespace
}  // namespace tw

// The PCF8583 and PCF8593 on the simulated bus: a clock that keeps running in
// simulated time between transactions.
#include "bus/sim/pcf8583.h"
#include "sim_bench.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>

#include "support/gtest_rows.h"

namespace tw::sim {
namespace {

using test::Bench;
using test::chipAt;

// Times are counted in the units of b.now, where a millisecond is 1000 of them.
constexpr std::int64_t kMs = 1000;
constexpr std::int64_t kSecond = 1000 * kMs;

// Registers 1 to 6: hundredths, seconds, minutes, hours, year/date, weekday/month.
using Time = std::array<std::uint8_t, 6>;

// Writes bytes as upper-case hex pairs joined by single spaces: {0x5A, 0x3C} gives "5A 3C", and an
// empty list gives an empty string. The four-char buffer holds two digits, the space and the
// terminator.
std::string hexBytes(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b);
        text += hex;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

// Writes the control byte and the time from register 0 on.
void setClock(Bench& b, std::uint8_t control, const Time& time)
{
    // Register 0 is sent first, and the seven bytes that follow fill registers 0 to 6 in turn.
    std::string script = "S A0 00";
    for (std::uint8_t byte : std::vector<std::uint8_t>{control, time[0], time[1], time[2], time[3], time[4], time[5]})
        script += " " + hexBytes({byte});
    // A failing ASSERT here returns only from this helper, not from the calling test.
    ASSERT_EQ(b.script(script + " P"), script + " P");
}

std::string readTime(Bench& b)
{
    // Reads the model's registers directly, so no bus transaction comes between the time step and
    // the check.
    auto& chip = chipAt<Pcf8583>(b, 0xA0);
    std::vector<std::uint8_t> regs;
    for (int r = 1; r <= 6; ++r)
        regs.push_back(chip.reg(r));
    return hexBytes(regs);
}

// A row sets the clock to from, lets later pass, and expects registers 1 to 6 to read as to.
struct CarryRow {
    const char* name;
    Time from;
    std::int64_t later;
    const char* to;
};
void PrintTo(const CarryRow& row, std::ostream* out) { *out << row.name; }

class ClockCarries : public ::testing::TestWithParam<CarryRow> {};

// Ten milliseconds are one hundredth, so 0x41 becomes 0x42, and 19 ms still gives only one step.
// In the midnight row the last byte goes from 0x61 to 0x81: weekday 3 to 4, month 1 kept. The
// February rows show the top two bits of the date byte as the year: 0x68 is the 28th of year 1,
// and 0x28 is the 28th of year 0, the leap year. 366 days from 0x01 0x01 give 0x41 0x41: year 1,
// weekday 0 plus 366 mod 7, which is 2.
TEST_P(ClockCarries, FromOneTimeToTheNext)
{
    const CarryRow& row = GetParam();
    Bench b({{"PCF8583", 0xA0}});
    setClock(b, 0x00, row.from);
    // Only the bench clock moves; there is no bus traffic between setting the clock and reading
    // it.
    b.now += row.later;
    EXPECT_EQ(readTime(b), row.to);
}

// Weekday in bits 7-5 of the last byte: 0xD2 is Saturday in December.
INSTANTIATE_TEST_SUITE_P(
    Pcf8583, ClockCarries,
    ::testing::Values(
        CarryRow{"hundredths", {0x41, 0x00, 0x00, 0x00, 0x01, 0x01}, 10 * kMs, "42 00 00 00 01 01"},
        CarryRow{"part of a step is kept for later", {0x41, 0x00, 0x00, 0x00, 0x01, 0x01}, 19 * kMs,
                 "42 00 00 00 01 01"},
        CarryRow{"to the second", {0x99, 0x00, 0x00, 0x00, 0x01, 0x01}, 10 * kMs, "00 01 00 00 01 01"},
        CarryRow{"to the minute", {0x99, 0x59, 0x00, 0x00, 0x01, 0x01}, 10 * kMs, "00 00 01 00 01 01"},
        CarryRow{"to the hour", {0x99, 0x59, 0x59, 0x09, 0x01, 0x01}, 10 * kMs, "00 00 00 10 01 01"},
        CarryRow{"midnight inside a month", {0x99, 0x59, 0x59, 0x23, 0x14, 0x61}, 10 * kMs, "00 00 00 00 15 81"},
        CarryRow{"end of January", {0x99, 0x59, 0x59, 0x23, 0x31, 0x61}, 10 * kMs, "00 00 00 00 01 82"},
        CarryRow{"28 February of year 1", {0x99, 0x59, 0x59, 0x23, 0x68, 0x02}, 10 * kMs, "00 00 00 00 41 23"},
        CarryRow{"28 February of the leap year", {0x99, 0x59, 0x59, 0x23, 0x28, 0x02}, 10 * kMs,
                 "00 00 00 00 29 22"},
        CarryRow{"29 February of the leap year", {0x99, 0x59, 0x59, 0x23, 0x29, 0x22}, 10 * kMs,
                 "00 00 00 00 01 43"},
        CarryRow{"end of April", {0x99, 0x59, 0x59, 0x23, 0x30, 0x04}, 10 * kMs, "00 00 00 00 01 25"},
        CarryRow{"year end from year 3 and Saturday", {0x99, 0x59, 0x59, 0x23, 0xF1, 0xD2}, 10 * kMs,
                 "00 00 00 00 01 01"},
        CarryRow{"year end from year 0", {0x99, 0x59, 0x59, 0x23, 0x31, 0x12}, 10 * kMs, "00 00 00 00 41 21"},
        CarryRow{"12 hour 11 AM to 12 PM", {0x99, 0x59, 0x59, 0x91, 0x01, 0x01}, 10 * kMs, "00 00 00 D2 01 01"},
        CarryRow{"12 hour 12 PM to 1 PM", {0x99, 0x59, 0x59, 0xD2, 0x01, 0x01}, 10 * kMs, "00 00 00 C1 01 01"},
        CarryRow{"12 hour 11 PM to 12 AM of the next day", {0x99, 0x59, 0x59, 0xD1, 0x01, 0x01}, 10 * kMs,
                 "00 00 00 92 02 21"},
        CarryRow{"12 hour 12 AM to 1 AM", {0x99, 0x59, 0x59, 0x92, 0x01, 0x01}, 10 * kMs, "00 00 00 81 01 01"},
        CarryRow{"a day and a second at once", {0x50, 0x00, 0x00, 0x00, 0x01, 0x01}, 86401 * kSecond,
                 "50 01 00 00 02 21"},
        CarryRow{"a leap year in one read", {0x00, 0x00, 0x00, 0x00, 0x01, 0x01}, 366LL * 86400 * kSecond,
                 "00 00 00 00 41 41"}),
    tw::test::RowName());

TEST(Pcf8583, PowersUpCountingFromMidnightOnTheFirstOfJanuary)
{
    Bench b({{"PCF8583", 0xA0}});
    // The read starts at register 0, giving control, hundredths, seconds, minutes, hours,
    // year/date and weekday/month. Every byte but the last is acknowledged, and the second START
    // shows as Sr.
    EXPECT_EQ(b.script("S A0 00 S A1 r+ r+ r+ r+ r+ r+ r P"), "S A0 00 Sr A1 [00+] [00+] [00+] [00+] [00+] [01+] [01] P");
    // After 61.02 s, the hundredths read 02, the seconds 01 and the minutes 01.
    b.now += 61 * kSecond + 20 * kMs;
    EXPECT_EQ(b.script("S A0 00 S A1 r+ r+ r+ r+ r+ r+ r P"), "S A0 00 Sr A1 [00+] [02+] [01+] [01+] [00+] [01+] [01] P");
}

TEST(Pcf8583, StopHoldsTheCountAndCountingRestartsAWholeStepAfterItIsCleared)
{
    Bench b({{"PCF8583", 0xA0}});
    // With control 0x80 the count holds: five seconds pass and the time stays.
    setClock(b, 0x80, {0x00, 0x30, 0x00, 0x12, 0x01, 0x01});
    b.now += 5 * kSecond;
    EXPECT_EQ(readTime(b), "00 30 00 12 01 01");
    ASSERT_EQ(b.script("S A0 00 00 P"), "S A0 00 00 P");
    // Once control is cleared, 5 ms is half a step and changes nothing; only at 10 ms do the
    // hundredths reach 01.
    b.now += 5 * kMs;
    EXPECT_EQ(readTime(b), "00 30 00 12 01 01");
    b.now += 5 * kMs;
    EXPECT_EQ(readTime(b), "01 30 00 12 01 01");
}

TEST(Pcf8583, HoldLastCountShowsTheCaptureWhileTheClockRunsOn)
{
    Bench b({{"PCF8583", 0xA0}});
    setClock(b, 0x00, {0x00, 0x10, 0x00, 0x08, 0x01, 0x01});
    b.now += 250 * kMs;
    // Control 0x40 captures the time at 08:00:10.25. Reads show 25 and 10 while three seconds
    // pass, and clearing the control shows the running clock at 13 seconds.
    ASSERT_EQ(b.script("S A0 00 40 P"), "S A0 00 40 P");
    b.now += 3 * kSecond;
    EXPECT_EQ(readTime(b), "25 10 00 08 01 01");
    ASSERT_EQ(b.script("S A0 00 00 P"), "S A0 00 00 P");
    EXPECT_EQ(readTime(b), "25 13 00 08 01 01");
}

TEST(Pcf8583, MaskReadsDateAndMonthWithoutYearAndWeekday)
{
    Bench b({{"PCF8583", 0xA0}});
    // Control 0x08 makes 0xC4 read as 04 and 0xD0 as 10; clearing it reads the stored bytes again.
    setClock(b, 0x08, {0x00, 0x00, 0x00, 0x00, 0xC4, 0xD0});
    EXPECT_EQ(b.script("S A0 05 S A1 r+ r P"), "S A0 05 Sr A1 [04+] [10] P");
    ASSERT_EQ(b.script("S A0 00 00 P"), "S A0 00 00 P");
    EXPECT_EQ(b.script("S A0 05 S A1 r+ r P"), "S A0 05 Sr A1 [C4+] [D0] P");
}

TEST(Pcf8583, WithTheAlarmOffTheFlagsAreSecondsAndMinutesSquareWaves)
{
    Bench b({{"PCF8583", 0xA0}});
    // The clock starts at 29.49 s. Register 0 reads 0x01 at 29.50, 0x02 at 30.00 and 0x03 at
    // 30.50: bit 0 is high in the second half of each second, bit 1 in the second half of each
    // minute.
    setClock(b, 0x00, {0x49, 0x29, 0x00, 0x00, 0x01, 0x01});
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x00);
    b.now += 10 * kMs;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x01);
    b.now += 500 * kMs;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x02);
    b.now += 500 * kMs;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x03);
}

TEST(Pcf8583, ADailyAlarmPassedBetweenReadsLeavesItsFlag)
{
    Bench b({{"PCF8583", 0xA0}});
    // Alarm at 0:00:05.00, daily; the clock at 0:00:00.00.
    ASSERT_EQ(b.script("S A0 08 10 00 05 00 00 P"), "S A0 08 10 00 05 00 00 P");
    // Control 0x04 turns the alarm on. After 4 s register 0 holds 0x04 alone; once 0:00:05 has
    // passed, bit 1 is set as well, giving 0x06.
    setClock(b, 0x04, {0x00, 0x00, 0x00, 0x00, 0x01, 0x01});
    b.now += 4 * kSecond;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x04);
    b.now += 56 * kSecond;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x06);
    // The flag stays until it is written away.
    ASSERT_EQ(b.script("S A0 00 04 P"), "S A0 00 04 P");
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x04);
}

// The alarm control, date and month registers for one case; fires says whether bit 1 of register 0
// must be set after midnight.
struct AlarmRow {
    const char* name;
    std::uint8_t alarmControl;
    std::uint8_t alarmDate;   // register 0D
    std::uint8_t alarmMonth;  // register 0E: month, or the weekday mask
    bool fires;
};
void PrintTo(const AlarmRow& row, std::ostream* out) { *out << row.name; }

class AlarmDays : public ::testing::TestWithParam<AlarmRow> {};

// The clock runs through 23:59:59.99 into Thursday 2 January at midnight, where
// the alarm waits.
TEST_P(AlarmDays, FireOnlyOnTheirDay)
{
    const AlarmRow& row = GetParam();
    Bench b({{"PCF8583", 0xA0}});
    // Seven bytes from register 08: the alarm control, then hundredths, seconds, minutes and
    // hours, all zero, then registers 0D and 0E.
    const std::string alarm = "S A0 08 " + hexBytes({row.alarmControl, 0, 0, 0, 0, row.alarmDate, row.alarmMonth}) + " P";
    ASSERT_EQ(b.script(alarm), alarm);
    // The clock is at 23:59:59.99 on Wednesday 1 January (0x61: weekday 3, month 1), and 20 ms
    // later it is Thursday. The weekday mask 0x10 has bit 4, Thursday, set, while 0x6F lacks it.
    setClock(b, 0x04, {0x99, 0x59, 0x59, 0x23, 0x01, 0x61});
    b.now += 20 * kMs;
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0) & 0x02, row.fires ? 0x02 : 0x00);
}

INSTANTIATE_TEST_SUITE_P(Pcf8583, AlarmDays,
                         ::testing::Values(AlarmRow{"weekday_Thursday_checked", 0x20, 0x00, 0x10, true},
                                           AlarmRow{"weekday_Thursday_not_checked", 0x20, 0x00, 0x6F, false},
                                           AlarmRow{"dated_on_that_date", 0x30, 0x02, 0x01, true},
                                           AlarmRow{"dated_another_day", 0x30, 0x03, 0x01, false},
                                           AlarmRow{"no_clock_alarm", 0x00, 0x02, 0x01, false}),
                         ::testing::PrintToStringParamName());

TEST(Pcf8583, TheTimerOverflowsIntoItsFlagAndMeetsTheAlarmTimer)
{
    Bench b({{"PCF8583", 0xA0}});
    // Timer in seconds with the timer alarm, alarm timer 01; the timer at 98.
    ASSERT_EQ(b.script("S A0 07 98 42 P"), "S A0 07 98 42 P");
    ASSERT_EQ(b.script("S A0 0F 01 P"), "S A0 0F 01 P");
    setClock(b, 0x04, {0x00, 0x00, 0x00, 0x00, 0x01, 0x01});
    b.now += 1 * kSecond;
    // One second in, the timer has not wrapped and no flag is set.
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x04);
    b.now += 1 * kSecond;
    // After two seconds the timer has passed 99 and wrapped to 00, setting bit 0 of register 0.
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(7), 0x00);
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x05);
    b.now += 1 * kSecond;
    // A second later the timer reaches 01, the alarm timer value, and bit 1 joins it, giving 0x07.
    EXPECT_EQ(chipAt<Pcf8583>(b, 0xA0).reg(0), 0x07);
}

TEST(Pcf8583, EventCounterCountsTheSteadySourceAndAddedEvents)
{
    Bench b({{"PCF8583", 0xA0}});
    // Control 0x20 makes registers 1 to 3 a six-digit BCD count, low digits first, so 0x98 0x99
    // 0x00 is 009998.
    setClock(b, 0x20, {0x98, 0x99, 0x00, 0x00, 0x01, 0x01});
    b.now += 30 * kMs;  // three pulses of the 100 Hz source
    // Three pulses give 010001, read as 01 00 01.
    EXPECT_EQ(b.script("S A0 01 S A1 r+ r+ r P"), "S A0 01 Sr A1 [01+] [00+] [01] P");
    auto& chip = chipAt<Pcf8583>(b, 0xA0);
    // With the steady source off, the second passes uncounted, and 250 added events give 010251.
    chip.setEventSource(false);
    b.now += kSecond;
    chip.countEvents(250);
    EXPECT_EQ(b.script("S A0 01 S A1 r+ r+ r P"), "S A0 01 Sr A1 [51+] [02+] [01] P");
}

TEST(Pcf8583, EventAlarmAndTheTimerCountingHundredsOfEvents)
{
    Bench b({{"PCF8583", 0xA0}});
    // Event alarm at 000300, timer counting every 100 events.
    ASSERT_EQ(b.script("S A0 07 00 12 00 03 00 P"), "S A0 07 00 12 00 03 00 P");
    // The script above put alarm control 0x12 in register 08 and the alarm 00 03 00 in registers
    // 09 to 0B, low digits first. Control 0x24 counts events with the alarm on.
    setClock(b, 0x24, {0x00, 0x00, 0x00, 0x00, 0x01, 0x01});
    auto& chip = chipAt<Pcf8583>(b, 0xA0);
    chip.setEventSource(false);
    // After 299 events the timer, one count per hundred, reads 02 and no flag is set. The 300th
    // event brings the timer to 03 and sets bit 1 of register 0.
    chip.countEvents(299);
    EXPECT_EQ(chip.reg(0), 0x24);
    EXPECT_EQ(chip.reg(7), 0x02);
    chip.countEvents(1);
    EXPECT_EQ(chip.reg(0), 0x26);
    EXPECT_EQ(chip.reg(7), 0x03);
}

TEST(Pcf8583, ThePointerRunsThroughTheRamAndWrapsToRegisterZero)
{
    Bench b({{"PCF8583", 0xA0}});
    ASSERT_EQ(b.script("S A0 10 5A A5 P"), "S A0 10 5A A5 P");
    EXPECT_EQ(b.script("S A0 10 S A1 r+ r P"), "S A0 10 Sr A1 [5A+] [A5] P");
    // Writing at FF puts 3C in the last byte. The pointer then wraps, so 0x80 lands in register 0
    // and the pointer is left at 1.
    ASSERT_EQ(b.script("S A0 FF 3C 80 P"), "S A0 FF 3C 80 P");
    auto& chip = chipAt<Pcf8583>(b, 0xA0);
    EXPECT_EQ(chip.reg(0xFF), 0x3C);
    EXPECT_EQ(chip.reg(0), 0x80);
    EXPECT_EQ(chip.pointer(), 1);
    // A read from FE crosses the same wrap: FE gives 00, FF gives 3C, then register 0 gives 80.
    EXPECT_EQ(b.script("S A0 FE S A1 r+ r+ r P"), "S A0 FE Sr A1 [00+] [3C+] [80] P");
}

TEST(Pcf8593, HasTheRegistersOnlyAndWrapsAfterRegister0F)
{
    Bench b({{"PCF8593", 0xA2}});
    auto& chip = chipAt<Pcf8583>(b, 0xA2);
    EXPECT_EQ(chip.size(), 16);
    // With only 16 bytes, a write at 0F wraps to register 0, just as FF does on the PCF8583.
    ASSERT_EQ(b.script("S A2 0F 77 80 P"), "S A2 0F 77 80 P");
    EXPECT_EQ(chip.reg(0x0F), 0x77);
    EXPECT_EQ(chip.reg(0), 0x80);
    EXPECT_EQ(b.script("S A2 0F S A3 r+ r P"), "S A2 0F Sr A3 [77+] [80] P");
}

TEST(Pcf8593, AnswersAtA2OnlyWhereverItIsPlaced)
{
    // Each call gives the address a chip answers at when placed at the given one: the PCF8593
    // moves to A2, while the PCF8583 stays where it is put.
    EXPECT_EQ(occupiedAddresses("PCF8593", 0xA0), std::vector<std::uint8_t>{0xA2});
    EXPECT_EQ(occupiedAddresses("PCF8583", 0xA0), std::vector<std::uint8_t>{0xA0});
    EXPECT_EQ(occupiedAddresses("PCF8583", 0xA2), std::vector<std::uint8_t>{0xA2});
}

}  // namespace
}  // namespace tw::sim

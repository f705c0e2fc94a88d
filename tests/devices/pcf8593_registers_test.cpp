// The clock's register rules as tables: BCD, hour bytes, date registers and
// the weekday mask.
#include "devices/pcf8593/rtc_registers.h"

#include <cctype>
#include <gtest/gtest.h>

#include "support/gtest_rows.h"
#include <ostream>
#include <string>

using namespace tw::rtc;

namespace {

// Passed as the name generator to every INSTANTIATE_TEST_SUITE_P below.
const tw::test::RowName rowName;

// A decimal value and its packed BCD byte, with the tens in the high nibble: 59 is 0x59.
struct BcdRow {
    const char* name;
    int value;
    std::uint8_t bcd;
};
// Lets gtest print a failing row by its name instead of its bytes.
void PrintTo(const BcdRow& row, std::ostream* out) { *out << row.name; }

class Bcd : public ::testing::TestWithParam<BcdRow> {};

// intToBcd and bcdToInt must undo each other, and bcdDigits must agree with them for every valid
// BCD byte.
TEST_P(Bcd, BothWays)
{
    const BcdRow& row = GetParam();
    EXPECT_EQ(intToBcd(row.value), row.bcd);
    EXPECT_EQ(bcdToInt(row.bcd), row.value);
    EXPECT_EQ(bcdDigits(row.bcd), row.value);
}

INSTANTIATE_TEST_SUITE_P(Rtc, Bcd,
                         ::testing::Values(BcdRow{"zero", 0, 0x00}, BcdRow{"nine", 9, 0x09},
                                           BcdRow{"ten", 10, 0x10}, BcdRow{"fifty nine", 59, 0x59},
                                           BcdRow{"ninety nine", 99, 0x99}),
                         rowName);

// bcdDigits refuses any nibble above 9, while bcdToInt still computes tens * 10 + units: 0x5A is 5
// * 10 + 10 = 60, and 0x1A is 10 + 10 = 20.
TEST(Bcd, ANibbleAboveNineIsNoDecimalNumberButStillCountsAsTensAndUnits)
{
    EXPECT_EQ(bcdDigits(0x5A), std::nullopt);
    EXPECT_EQ(bcdDigits(0xA0), std::nullopt);
    EXPECT_EQ(bcdToInt(0x5A), 60);
    EXPECT_EQ(bcdToInt(0x1A), 20);
}

// An hour and its register byte. Bit 7 marks the 12-hour form, bit 6 is PM and the low bits hold
// the BCD hour, so 3 PM in 12-hour form is 0x80 + 0x40 + 0x03 = 0xC3.
struct HourRow {
    const char* name;
    Hour hour;
    std::uint8_t byte;
};
void PrintTo(const HourRow& row, std::ostream* out) { *out << row.name; }

class HourBytes : public ::testing::TestWithParam<HourRow> {};

TEST_P(HourBytes, EncodeAndDecode)
{
    const HourRow& row = GetParam();
    EXPECT_EQ(hourByte(row.hour), row.byte);
    EXPECT_EQ(hourOf(row.byte), row.hour);
}

// The PM bit is written even in 24-hour form (0x43). 12 AM is stored as 0x92, while 0 AM, which
// only the alarm shows, is 0x80.
INSTANTIATE_TEST_SUITE_P(
    Rtc, HourBytes,
    ::testing::Values(HourRow{"24h midnight", {0, false, false}, 0x00},
                      HourRow{"24h fifteen", {15, false, false}, 0x15},
                      HourRow{"24h twenty three", {23, false, false}, 0x23},
                      HourRow{"24h with PM still sets bit 6", {3, false, true}, 0x43},
                      HourRow{"12h 3 PM", {3, true, true}, 0xC3},
                      HourRow{"12h 11 AM", {11, true, false}, 0x91},
                      HourRow{"12h 12 AM is midnight", {12, true, false}, 0x92},
                      HourRow{"12h 12 PM is noon", {12, true, true}, 0xD2},
                      HourRow{"12h 0 AM as the alarm shows it", {0, true, false}, 0x80}),
    rowName);

struct TwelveRow {
    const char* name;
    int hour24;
    Hour hour;
};
void PrintTo(const TwelveRow& row, std::ostream* out) { *out << row.name; }

class TwelveHour : public ::testing::TestWithParam<TwelveRow> {};

// twelveHourOf turns an hour of the day into the 12-hour form: 0 becomes 12 AM, 12 becomes 12 PM
// and 15 becomes 3 PM.
TEST_P(TwelveHour, OfAnHourOfTheDay)
{
    EXPECT_EQ(twelveHourOf(GetParam().hour24), GetParam().hour);
}

INSTANTIATE_TEST_SUITE_P(Rtc, TwelveHour,
                         ::testing::Values(TwelveRow{"midnight", 0, {12, true, false}},
                                           TwelveRow{"one in the night", 1, {1, true, false}},
                                           TwelveRow{"eleven AM", 11, {11, true, false}},
                                           TwelveRow{"noon", 12, {12, true, true}},
                                           TwelveRow{"fifteen", 15, {3, true, true}},
                                           TwelveRow{"twenty three", 23, {11, true, true}}),
                         rowName);

// yearDate holds the year bits in bits 7-6 and the BCD day below them; weekdayMonth holds the
// weekday in bits 7-5 and the BCD month below them.
struct DateRow {
    const char* name;
    QDate date;
    std::uint8_t yearDate;
    std::uint8_t weekdayMonth;
};
void PrintTo(const DateRow& row, std::ostream* out) { *out << row.name; }

class DateRegisters : public ::testing::TestWithParam<DateRow> {};

TEST_P(DateRegisters, BothWays)
{
    const DateRow& row = GetParam();
    const auto regs = dateRegisters(row.date);
    EXPECT_EQ(regs[0], row.yearDate);
    EXPECT_EQ(regs[1], row.weekdayMonth);
    // dateIn needs the full year because the register keeps only the year modulo 4.
    EXPECT_EQ(dateIn(row.date.year(), row.yearDate, row.weekdayMonth), row.date);
}

// Saturday is weekday 6, so 4 October 2008 gives 6 << 5 | 0x10 = 0xD0. 1 January 2009 has year
// bits 1, giving 0x40 | 0x01 = 0x41.
INSTANTIATE_TEST_SUITE_P(
    Rtc, DateRegisters,
    ::testing::Values(DateRow{"Saturday 4 October 2008", QDate(2008, 10, 4), 0x04, 0xD0},
                      DateRow{"leap day 2008", QDate(2008, 2, 29), 0x29, 0xA2},
                      DateRow{"leap day 2024 Thursday", QDate(2024, 2, 29), 0x29, 0x82},
                      DateRow{"year 1 first of January 2009", QDate(2009, 1, 1), 0x41, 0x81},
                      DateRow{"year 2 New Year's Eve 2010", QDate(2010, 12, 31), 0xB1, 0xB2},
                      DateRow{"year 3 Sunday 9 September 2007", QDate(2007, 9, 9), 0xC9, 0x09}),
    rowName);

// Both setters keep the other field's bits. withDay(0xFF, 31) keeps 0xC0 and sets 0x31, giving
// 0xF1; withYear(0xC4, 2012) sets year bits 0 and keeps day 04.
TEST(DateRegisters, DayAndYearChangeTheirOwnBitsOnly)
{
    EXPECT_EQ(withDay(0x41, 4), 0x44);
    EXPECT_EQ(withDay(0xFF, 31), 0xF1);
    EXPECT_EQ(withYear(0x04, 2009), 0x44);
    EXPECT_EQ(withYear(0xC4, 2012), 0x04);
    EXPECT_EQ(yearBitsOf(2008), 0);
    EXPECT_EQ(yearBitsOf(2011), 3);
}

struct ImpossibleRow {
    const char* name;
    int year;
    std::uint8_t yearDate;
    std::uint8_t weekdayMonth;
};
void PrintTo(const ImpossibleRow& row, std::ostream* out) { *out << row.name; }

class ImpossibleDates : public ::testing::TestWithParam<ImpossibleRow> {};

// Each row holds a day or month that is out of range for its year, and dateIn gives no date for
// it.
TEST_P(ImpossibleDates, AreNoDate)
{
    const ImpossibleRow& row = GetParam();
    EXPECT_EQ(dateIn(row.year, row.yearDate, row.weekdayMonth), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Rtc, ImpossibleDates,
                         ::testing::Values(ImpossibleRow{"day zero", 2008, 0x00, 0x01},
                                           ImpossibleRow{"31 June", 2008, 0x31, 0x06},
                                           ImpossibleRow{"month thirteen", 2008, 0x01, 0x13},
                                           ImpossibleRow{"month zero", 2008, 0x01, 0x00},
                                           ImpossibleRow{"29 February 2009", 2009, 0x29, 0x02}),
                         rowName);

// The year bits are the year modulo 4, and only 0 gives February 29 days.
TEST(DaysInMonth, FebruaryFollowsTheYearBits)
{
    EXPECT_EQ(daysInMonth(2, 0), 29);
    for (int bits = 1; bits < 4; ++bits)
        EXPECT_EQ(daysInMonth(2, bits), 28);
    EXPECT_EQ(daysInMonth(4, 0), 30);
    EXPECT_EQ(daysInMonth(12, 3), 31);
}

// days[0] is Sunday and day n is bit n of the mask, so Monday and Friday are 0x02 | 0x20 = 0x22.
struct MaskRow {
    const char* name;
    std::array<bool, 7> days;
    std::uint8_t mask;
};
void PrintTo(const MaskRow& row, std::ostream* out) { *out << row.name; }

class WeekdayMasks : public ::testing::TestWithParam<MaskRow> {};

TEST_P(WeekdayMasks, BothWays)
{
    const MaskRow& row = GetParam();
    EXPECT_EQ(weekdayMask(row.days), row.mask);
    EXPECT_EQ(weekdaysOf(row.mask), row.days);
}

INSTANTIATE_TEST_SUITE_P(
    Rtc, WeekdayMasks,
    ::testing::Values(MaskRow{"none", {false, false, false, false, false, false, false}, 0x00},
                      MaskRow{"Monday and Friday", {false, true, false, false, false, true, false}, 0x22},
                      MaskRow{"Sunday only", {true, false, false, false, false, false, false}, 0x01},
                      MaskRow{"Saturday only", {false, false, false, false, false, false, true}, 0x40},
                      MaskRow{"every day", {true, true, true, true, true, true, true}, 0x7F}),
    rowName);

// weekdaysOf ignores bit 7, so 0xA2 comes back as 0x22.
TEST(WeekdayMasks, BitSevenIsNoDay)
{
    EXPECT_EQ(weekdayMask(weekdaysOf(0xA2)), 0x22);
}

}  // namespace

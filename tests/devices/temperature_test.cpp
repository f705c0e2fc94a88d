// The temperature arithmetic of the LM75A and NE1617 windows as tables.
#include "devices/lm75a/temperature.h"

#include <QLocale>
#include <cctype>
#include <gtest/gtest.h>

#include "support/gtest_rows.h"
#include <ostream>

using namespace tw;

namespace {

// Registering at static initialization makes the environment apply to every test in the binary.
// gtest owns the object; the pointer is kept only so the call happens.
const auto* const kLocale = ::testing::AddGlobalTestEnvironment(new test::CLocaleEnvironment);

// raw is the 16-bit register and count the temperature in eighths of a degree: 0x1920 shifted
// right by 5 is 0xC9 = 201, and 201 × 0.125 = 25.125.
struct TempRow {
    const char* name;
    std::uint16_t raw;
    int count;
    const char* text;
};
void PrintTo(const TempRow& row, std::ostream* out) { *out << row.name; }

class TempText : public ::testing::TestWithParam<TempRow> {};

TEST_P(TempText, RawToCountAndText)
{
    const TempRow& row = GetParam();
    EXPECT_EQ(lm75TempCount(row.raw), row.count);
    EXPECT_EQ(lm75TempText(lm75TempCount(row.raw)).toStdString(), row.text);
}

// The shift keeps the sign, so 0xFFE0 gives -1 and reads "-0.125°C" rather than a negative zero.
// The low five bits drop, so 0x191F gives 200.
INSTANTIATE_TEST_SUITE_P(Lm75, TempText,
    ::testing::Values(TempRow{"positive", 0x1920, 201, "25.125°C"},
                      TempRow{"zero", 0x0000, 0, "0.000°C"},
                      TempRow{"an eighth below zero, not -0", 0xFFE0, -1, "-0.125°C"},
                      TempRow{"a quarter below zero", 0xFFC0, -2, "-0.250°C"},
                      TempRow{"negative whole", 0xE700, -200, "-25.000°C"},
                      TempRow{"negative with fraction", 0xE6E0, -201, "-25.125°C"},
                      TempRow{"highest", 0x7FE0, 1023, "127.875°C"},
                      TempRow{"lowest", 0x8000, -1024, "-128.000°C"},
                      TempRow{"low five bits ignored", 0x191F, 200, "25.000°C"},
                      TempRow{"low bits of a negative ignored", 0xFFFF, -1, "-0.125°C"}),
    test::RowName());

// Limit registers hold half degrees in 9 bits: 0x4B80 shifted right by 7 is 0x97 = 151, and 151 ×
// 0.5 = 75.5.
struct LimitRow {
    const char* name;
    std::uint8_t msb, lsb;
    int count;
    const char* text;
};
void PrintTo(const LimitRow& row, std::ostream* out) { *out << row.name; }

class LimitConversion : public ::testing::TestWithParam<LimitRow> {};

TEST_P(LimitConversion, BytesToCountTextAndBack)
{
    const LimitRow& row = GetParam();
    // MSB comes first, so 0x4B and 0x80 make 0x4B80.
    const auto raw = static_cast<std::uint16_t>(row.msb << 8 | row.lsb);
    EXPECT_EQ(lm75LimitCount(raw), row.count);
    EXPECT_EQ(lm75LimitText(row.count).toStdString(), row.text);
    const auto bytes = lm75LimitBytes(row.count);
    EXPECT_EQ(bytes[0], row.msb);
    EXPECT_EQ(bytes[1], row.lsb & 0x80);  // the low seven bits are written as 0
}

// These row names use underscores, since gtest accepts only letters, digits and underscores in
// parameter names.
INSTANTIATE_TEST_SUITE_P(Lm75, LimitConversion,
    ::testing::Values(LimitRow{"Thyst_at_power_on", 0x4B, 0x00, 150, "75.0°C"},
                      LimitRow{"TOS_at_power_on", 0x50, 0x00, 160, "80.0°C"},
                      LimitRow{"a_half_step_up", 0x4B, 0x80, 151, "75.5°C"},
                      LimitRow{"half_below_zero_not_minus_0", 0xFF, 0x80, -1, "-0.5°C"},
                      LimitRow{"zero", 0x00, 0x00, 0, "0.0°C"},
                      LimitRow{"highest", 0x7F, 0x80, 255, "127.5°C"},
                      LimitRow{"lowest", 0x80, 0x00, -256, "-128.0°C"},
                      LimitRow{"low_seven_bits_ignored", 0x4A, 0xFF, 149, "74.5°C"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SampleRow {
    const char* name;
    int count;  // 0.125 °C steps
    int sample;
};
void PrintTo(const SampleRow& row, std::ostream* out) { *out << row.name; }

class ChartSample : public ::testing::TestWithParam<SampleRow> {};

// chartSample divides the count by 8, rounds halves to even and clips to 0 to 100. So 204 / 8 =
// 25.5 gives 26, 196 / 8 = 24.5 gives 24, and 804 / 8 = 100.5 gives 100.
TEST_P(ChartSample, RoundsHalfToEvenAndClips)
{
    EXPECT_EQ(chartSample(GetParam().count), GetParam().sample);
}

INSTANTIATE_TEST_SUITE_P(Lm75, ChartSample,
    ::testing::Values(SampleRow{"half_above_odd_goes_up", 204, 26},    // 25.5
                      SampleRow{"half_above_even_goes_down", 196, 24},  // 24.5
                      SampleRow{"below_half_down", 203, 25},            // 25.375
                      SampleRow{"above_half_up", 205, 26},              // 25.625
                      SampleRow{"whole", 200, 25},
                      SampleRow{"half_of_zero", 4, 0},                  // 0.5
                      SampleRow{"negative_clipped_to_0", -24, 0},       // -3
                      SampleRow{"minus_half_clipped", -4, 0},
                      SampleRow{"above_range_clipped_to_100", 960, 100},  // 120
                      SampleRow{"half_of_99_rounds_to_100", 796, 100},    // 99.5
                      SampleRow{"half_of_100_stays", 804, 100}),          // 100.5
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexText, ShowsUpperCaseDigits)
{
    EXPECT_EQ(hexWordText(0x4A80).toStdString(), "0x4A80");
    EXPECT_EQ(hexByteText(0x1F).toStdString(), "0x1F");
    EXPECT_EQ(hexByteText(0x0A).toStdString(), "0x0A");
}

TEST(SignedByte, TakesTheByteAsTwosComplement)
{
    EXPECT_EQ(signedByte(0x19), 25);
    // 0xF6 is 246, and 246 - 256 = -10.
    EXPECT_EQ(signedByte(0xF6), -10);
    EXPECT_EQ(signedByte(0xC9), -55);
    EXPECT_EQ(signedByte(0x80), -128);
    EXPECT_EQ(signedByte(0x7F), 127);
}

}  // namespace

// The LM75A and NE1617 temperature chips on the simulated bus.
#include "bus/sim/lm75a.h"
#include "bus/sim/ne1617.h"
#include "sim_bench.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace tw::sim {
namespace {

using test::Bench;
using test::chipAt;

constexpr std::int64_t kTick = Lm75a::kConversionMicros;

TEST(Lm75a, PowersUpWithTheDatasheetLimitsAndRepeatsMsbLsbOnLongReads)
{
    Bench b({{"LM75A", 0x90}});
    EXPECT_EQ(b.script("S 90 02 S 91 r+ r+ r+ r P"), "S 90 02 Sr 91 [4B+] [00+] [4B+] [00] P");
    EXPECT_EQ(b.script("S 90 03 S 91 r+ r P"), "S 90 03 Sr 91 [50+] [00] P");
    EXPECT_EQ(b.script("S 90 01 S 91 r+ r P"), "S 90 01 Sr 91 [00+] [00] P");
    EXPECT_EQ(b.script("S 92 00 P"), "S 92* P");
}

TEST(Lm75a, ThePointerStaysBetweenTransactions)
{
    Bench b({{"LM75A", 0x90}});
    chipAt<Lm75a>(b, 0x90).setTemperature(25.125);
    b.now = kTick;
    // Set the pointer to Tos, then read without sending one: Tos again, twice.
    EXPECT_EQ(b.script("S 90 03 P S 91 r+ r P S 91 r+ r P"), "S 90 03 P S 91 [50+] [00] P S 91 [50+] [00] P");
    // A limit write moves the pointer too; Temp reads back after pointing at it.
    EXPECT_EQ(b.script("S 90 02 4A FF P S 91 r+ r P"), "S 90 02 4A FF P S 91 [4A+] [80] P");
    EXPECT_EQ(b.script("S 90 00 P S 91 r+ r P"), "S 90 00 P S 91 [19+] [20] P");
}

TEST(Lm75a, TemperatureDriftsInEighthsAndFreezesInShutDown)
{
    Bench b({{"LM75A", 0x90}});
    auto& chip = chipAt<Lm75a>(b, 0x90);
    std::uint16_t previous = chip.temp();
    bool moved = false;
    for (int i = 1; i <= 100; ++i) {
        b.now = i * 5 * kTick;
        const std::uint16_t t = chip.temp();
        EXPECT_EQ(t & 0x1F, 0);
        moved = moved || t != previous;
        // Smooth: never more than a degree between conversions half a second apart.
        EXPECT_LE(std::abs(static_cast<std::int16_t>(t) - static_cast<std::int16_t>(previous)) / 32, 8);
        previous = t;
    }
    EXPECT_TRUE(moved);

    (void)b.script("S 90 01 01 P");  // shut down
    const std::uint16_t frozen = chip.temp();
    for (int i = 1; i <= 40; ++i) {
        b.now += 5 * kTick;
        EXPECT_EQ(chip.temp(), frozen);
    }
    chip.setTemperature(-25.0);
    b.now += 10 * kTick;
    EXPECT_EQ(chip.temp(), frozen);
    (void)b.script("S 90 01 00 P");  // running again
    b.now += kTick;
    EXPECT_EQ(chip.temp(), 0xE700);
}

struct OsRow {
    const char* name;
    std::uint8_t config;
    // Temperatures one conversion apart, and whether OS is active after each.
    std::vector<double> celsius;
    std::vector<bool> active;
    // A register read after this many conversions (-1: none).
    int readAfter = -1;
};
void PrintTo(const OsRow& row, std::ostream* out) { *out << row.name; }

class Lm75aOs : public ::testing::TestWithParam<OsRow> {};

TEST_P(Lm75aOs, FollowsModeAndFaultQueue)
{
    const OsRow& row = GetParam();
    Bench b({{"LM75A", 0x90}});
    auto& chip = chipAt<Lm75a>(b, 0x90);
    chip.setTemperature(20.0);
    (void)b.script("S 90 01 " + QByteArray::number(row.config, 16).toStdString() + " P");
    for (std::size_t i = 0; i < row.celsius.size(); ++i) {
        chip.setTemperature(row.celsius[i]);
        b.now += kTick;
        EXPECT_EQ(chip.osActive(), row.active[i]) << "after conversion " << i + 1;
        if (static_cast<int>(i) + 1 == row.readAfter)
            (void)b.script("S 91 r+ r P");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lm75a, Lm75aOs,
    ::testing::Values(
        // Comparator: active above Tos (80), inactive again only below Thyst (75).
        OsRow{"comparator_follows_the_limits", 0x00, {81, 79, 76, 74, 81}, {true, true, true, false, true}},
        OsRow{"comparator_ignores_reads", 0x00, {81, 81}, {true, true}, 1},
        // Interrupt: set by crossing Tos, cleared by a read, set again by falling below Thyst.
        OsRow{"interrupt_cleared_by_a_read", 0x02, {81, 81, 81, 74, 74}, {true, false, false, true, true}, 1},
        OsRow{"interrupt_stays_without_a_read", 0x02, {81, 81, 70}, {true, true, true}},
        // Fault queue 4: four hot conversions in a row; a cool one in between starts again.
        OsRow{"fault_queue_four", 0x10, {81, 81, 81, 79, 81, 81, 81, 81}, {false, false, false, false, false, false, false, true}},
        OsRow{"fault_queue_six", 0x18, {81, 81, 81, 81, 81, 81}, {false, false, false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lm75a, PolarityChoosesThePinLevel)
{
    Bench b({{"LM75A", 0x90}});
    auto& chip = chipAt<Lm75a>(b, 0x90);
    chip.setTemperature(20.0);
    b.now += kTick;
    EXPECT_TRUE(chip.osPinHigh());  // active low, inactive
    (void)b.script("S 90 01 04 P");
    EXPECT_FALSE(chip.osPinHigh());  // active high, inactive
    chip.setTemperature(90.0);
    b.now += kTick;
    EXPECT_TRUE(chip.osPinHigh());
}

// ---- NE1617 ----

TEST(Ne1617, PowersUpWithTheDatasheetValues)
{
    Bench b({{"NE1617", 0x30}});
    EXPECT_EQ(b.script("S 30 04 S 31 r P"), "S 30 04 Sr 31 [02] P");
    EXPECT_EQ(b.script("S 30 05 S 31 r P S 30 06 S 31 r P"), "S 30 05 Sr 31 [7F] P S 30 06 Sr 31 [C9] P");
    EXPECT_EQ(b.script("S 30 03 S 31 r P"), "S 30 03 Sr 31 [00] P");
    // Command bytes beyond the one-shot are refused; a read command takes no data.
    EXPECT_EQ(b.script("S 30 10 P"), "S 30 10* P");
    EXPECT_EQ(b.script("S 30 05 20 P"), "S 30 05 20* P");
}

TEST(Ne1617, WritesGoToTheirReadRegistersAndAReceiveByteRepeatsTheLastCommand)
{
    Bench b({{"NE1617", 0x9C}});
    EXPECT_EQ(b.script("S 9C 0C C8 P S 9C 06 P S 9D r P"), "S 9C 0C C8 P S 9C 06 P S 9D [C8] P");
    EXPECT_EQ(b.script("S 9C 09 C0 P S 9C 03 S 9D r P"), "S 9C 09 C0 P S 9C 03 Sr 9D [C0] P");
    EXPECT_EQ(b.script("S 9C 0A 07 P S 9C 04 S 9D r P"), "S 9C 0A 07 P S 9C 04 Sr 9D [07] P");
}

TEST(Ne1617, ConvertsAtTheProgrammedRateAndHoldsStillInStandby)
{
    Bench b({{"NE1617", 0x30}});
    auto& chip = chipAt<Ne1617>(b, 0x30);
    chip.setInternal(30);
    b.now = Ne1617::periodMicros(2) - 1;  // 4 s at 0.25 Hz
    EXPECT_NE(chip.reg(0x00), 30);
    b.now += 1;
    EXPECT_EQ(chip.reg(0x00), 30);
    EXPECT_EQ(chip.reg(0x02) & 0x80, 0x80);  // BUSY just after the conversion started
    b.now += Ne1617::kConversionMicros;
    EXPECT_EQ(chip.reg(0x02) & 0x80, 0);

    (void)b.script("S 30 09 40 P");  // standby
    chip.setInternal(-10);
    b.now += 10 * Ne1617::periodMicros(0);
    EXPECT_EQ(chip.reg(0x00), 30);
    EXPECT_EQ(b.script("S 30 0F P"), "S 30 0F P");  // one shot
    EXPECT_EQ(chip.reg(0x00), 0xF6);
    EXPECT_EQ(chip.reg(0x02) & 0x80, 0x80);
}

TEST(Ne1617, LimitFlagsLatchUntilTheStatusIsReadAndTheConditionIsGone)
{
    Bench b({{"NE1617", 0x30}});
    auto& chip = chipAt<Ne1617>(b, 0x30);
    b.now = Ne1617::kConversionMicros;  // the power-on conversion is over
    (void)b.script("S 30 09 40 P S 30 0B 32 P S 30 0E 00 P");  // standby, int high 50, ext low 0
    chip.setInternal(60);
    chip.setExternal(-5);
    (void)b.script("S 30 0F P");
    b.now += Ne1617::kConversionMicros;
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [48] P");  // IHLF, ELLF
    // Still too hot: the read cannot clear them.
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [48] P");
    chip.setInternal(40);
    chip.setExternal(20);
    (void)b.script("S 30 0F P");
    b.now += Ne1617::kConversionMicros;
    // Latched through the conversion that found them gone, cleared by the next read.
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [48] P");
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [00] P");
}

TEST(Ne1617, AnOpenDiodeReads127AndSetsOpenAndExternalHigh)
{
    Bench b({{"NE1617", 0x30}});
    auto& chip = chipAt<Ne1617>(b, 0x30);
    chip.setDiodeOpen(true);
    b.now = Ne1617::kConversionMicros;
    (void)b.script("S 30 0F P");
    b.now += Ne1617::kConversionMicros;
    EXPECT_EQ(b.script("S 30 01 S 31 r P"), "S 30 01 Sr 31 [7F] P");
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [14] P");
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [14] P");
    chip.setDiodeOpen(false);
    chip.setExternal(25);
    b.now += Ne1617::kConversionMicros;
    (void)b.script("S 30 0F P");
    b.now += Ne1617::kConversionMicros;
    (void)b.script("S 30 02 S 31 r P");
    EXPECT_EQ(b.script("S 30 02 S 31 r P"), "S 30 02 Sr 31 [00] P");
}

}  // namespace
}  // namespace tw::sim

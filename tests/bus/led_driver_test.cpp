// The LED dimmers and blinkers on the simulated bus.
#include "bus/sim/led_driver.h"
#include "sim_bench.h"

#include <gtest/gtest.h>

namespace tw::sim {
namespace {

using test::Bench;
using test::chipAt;

TEST(LedDriver, AutoIncrementWritesSuccessiveRegistersAndWrapsToRegisterZero)
{
    Bench b({{"PCA9531", 0xC0}});
    EXPECT_EQ(b.script("S C0 11 01 02 03 04 05 06 P"), "S C0 11 01 02 03 04 05 06 P");
    auto& chip = chipAt<LedDriver>(b, 0xC0);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(chip.reg(r), r) << "register " << r;
    // After LS1 the pointer is back at INPUT. LS0 = 0x05 and LS1 = 0x06 put LEDs
    // 0, 1 and 5 on and LED 4 at PWM0, whose pin is low at the start of its
    // period (count 0 < PWM0 = 2): INPUT reads 1100 1100.
    EXPECT_EQ(b.script("S C0 11 S C1 r+ r+ r+ r+ r+ r+ r+ r P"),
              "S C0 11 Sr C1 [01+] [02+] [03+] [04+] [05+] [06+] [CC+] [01] P");
    // A write that runs past the last register lands on INPUT, which drops it,
    // and goes on at PSC0.
    EXPECT_EQ(b.script("S C0 16 A6 77 B1 P"), "S C0 16 A6 77 B1 P");
    EXPECT_EQ(chip.reg(6), 0xA6);
    EXPECT_EQ(chip.reg(1), 0xB1);
    EXPECT_EQ(chip.pointer(), 2);
}

TEST(LedDriver, WithoutAutoIncrementEveryByteGoesToTheSameRegister)
{
    Bench b({{"PCA9533", 0xC4}});
    EXPECT_EQ(b.script("S C4 02 11 22 P"), "S C4 02 11 22 P");
    auto& chip = chipAt<LedDriver>(b, 0xC4);
    EXPECT_EQ(chip.reg(2), 0x22);
    EXPECT_EQ(chip.reg(3), 0x00);
    EXPECT_EQ(b.script("S C4 02 S C5 r+ r P"), "S C4 02 Sr C5 [22+] [22] P");
}

TEST(LedDriver, ThePointerHasFourBitsWhereThereAreTenRegistersAndUnknownRegistersAreRefused)
{
    Bench b({{"PCA9552", 0xC0}, {"PCA9530", 0xC2}});
    EXPECT_EQ(b.script("S C0 09 3C P"), "S C0 09 3C P");
    EXPECT_EQ(chipAt<LedDriver>(b, 0xC0).reg(9), 0x3C);
    EXPECT_EQ(b.script("S C0 0A 00 P"), "S C0 0A* P");
    // Three bits: 0x0D is register 5 (LS0); register 6 does not exist.
    EXPECT_EQ(b.script("S C2 0D 01 P"), "S C2 0D 01 P");
    EXPECT_EQ(chipAt<LedDriver>(b, 0xC2).reg(5), 0x01);
    EXPECT_EQ(b.script("S C2 06 00 P"), "S C2 06* P");
}

struct ResetRow {
    const char* model;
    std::uint8_t address;
    const char* script;
    const char* transcript;
};

class LedDriverReset : public ::testing::TestWithParam<ResetRow> {};

// Read All as the windows send it, on a chip just powered on: every LED off, so
// every pin with an LED reads high.
TEST_P(LedDriverReset, PowerOnValues)
{
    const ResetRow& row = GetParam();
    Bench b({{row.model, row.address}});
    EXPECT_EQ(b.script(row.script), row.transcript);
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, LedDriverReset,
    ::testing::Values(ResetRow{"PCA9530", 0xC0, "S C0 11 S C1 r+ r+ r+ r+ r+ r P",
                               "S C0 11 Sr C1 [00+] [80+] [00+] [80+] [00+] [03] P"},
                      ResetRow{"PCA9533", 0xC4, "S C4 11 S C5 r+ r+ r+ r+ r+ r P",
                               "S C4 11 Sr C5 [00+] [80+] [00+] [80+] [00+] [0F] P"},
                      ResetRow{"PCA9531", 0xCC, "S CC 11 S CD r+ r+ r+ r+ r+ r+ r P",
                               "S CC 11 Sr CD [00+] [80+] [00+] [80+] [00+] [00+] [FF] P"},
                      ResetRow{"PCA9532", 0xC0, "S C0 11 S C1 r+ r+ r+ r+ r+ r+ r+ r+ r+ r P",
                               "S C0 11 Sr C1 [FF+] [00+] [80+] [00+] [80+] [00+] [00+] [00+] [00+] [FF] P"},
                      ResetRow{"PCA9550", 0xC0, "S C0 11 S C1 r+ r+ r+ r+ r+ r P",
                               "S C0 11 Sr C1 [FF+] [80+] [FF+] [80+] [05+] [03] P"},
                      ResetRow{"PCA9553", 0xC4, "S C4 11 S C5 r+ r+ r+ r+ r+ r P",
                               "S C4 11 Sr C5 [FF+] [80+] [FF+] [80+] [55+] [0F] P"},
                      ResetRow{"PCA9551", 0xCC, "S CC 11 S CD r+ r+ r+ r+ r+ r+ r P",
                               "S CC 11 Sr CD [FF+] [80+] [FF+] [80+] [55+] [55+] [FF] P"},
                      ResetRow{"PCA9552", 0xC0, "S C0 11 S C1 r+ r+ r+ r+ r+ r+ r+ r+ r+ r P",
                               "S C0 11 Sr C1 [FF+] [FF+] [80+] [FF+] [80+] [55+] [55+] [55+] [55+] [FF] P"}),
    [](const auto& info) { return std::string(info.param.model); });

// A dimmer: LED 0 off (high), LED 1 on (low), LED 2 at PWM0, LED 3 at PWM1.
// PSC0 = 0 makes a period of 1/152 s; PWM0 = 0x80 keeps the pin low for the
// first half of it. PWM1 = 0 never pulls it low.
TEST(LedDriver, DimmerInputsFollowTheModesAndTheBlinkPhase)
{
    Bench b({{"PCA9533", 0xC4}});
    EXPECT_EQ(b.script("S C4 11 00 80 00 00 E4 P"), "S C4 11 00 80 00 00 E4 P");
    auto& chip = chipAt<LedDriver>(b, 0xC4);
    b.now = 0;
    EXPECT_EQ(chip.reg(0), 0x09);
    b.now = 3000;  // count 116 of 256
    EXPECT_EQ(chip.reg(0), 0x09);
    b.now = 4000;  // count 155: past the duty register
    EXPECT_EQ(chip.reg(0), 0x0D);
    b.now = 6579 + 1000;  // the next period has begun
    EXPECT_EQ(b.script("S C4 00 S C5 r P"), "S C4 00 Sr C5 [09] P");
}

// A blinker whose LED is on while the count is at or past the duty register:
// PCA9551, PSC0 = 0 (a period of 1/38 s), PWM0 = 0x40, LED 0 at PWM0, LED 1 on,
// the others off.
TEST(LedDriver, BlinkerInputsFollowTheModesAndTheBlinkPhase)
{
    Bench b({{"PCA9551", 0xC0}});
    EXPECT_EQ(b.script("S C0 11 00 40 P S C0 05 52 P"), "S C0 11 00 40 P S C0 05 52 P");
    auto& chip = chipAt<LedDriver>(b, 0xC0);
    b.now = 0;  // count 0: LED 0 dark
    EXPECT_EQ(chip.reg(0), 0xFD);
    EXPECT_FALSE(chip.pinLow(0));
    b.now = 13158;  // count 128: LED 0 lit
    EXPECT_EQ(chip.reg(0), 0xFC);
    EXPECT_TRUE(chip.pinLow(0) && chip.pinLow(1) && !chip.pinLow(2));
}

}  // namespace
}  // namespace tw::sim

// The non-volatile register chips, the SAA1064 and the PCK2001 clock buffers
// on the simulated bus.
#include "bus/sim/nv_register.h"
#include "bus/sim/pck2001.h"
#include "bus/sim/saa1064.h"
#include "sim_bench.h"

#include <gtest/gtest.h>

namespace tw::sim {
namespace {

using test::Bench;
using test::chipAt;

// ---- PCA8550, PCA9559 ----

TEST(NvDataLatch, KeepsOnlyThePinsThePartHas)
{
    // Writing 0xFF and reading it back shows how many pins each part keeps: 0x1F on the PCA8550 at
    // 0x9C and 0x3F on the PCA9559 at 0x9A. No chip sits at 0x98, so its address is refused.
    Bench b({ { "PCA8550", 0x9C }, { "PCA9559", 0x9A } });
    EXPECT_EQ(b.script("S 9C FF P S 9D r P"), "S 9C FF P S 9D [1F] P");
    EXPECT_EQ(b.script("S 9A FF P S 9B r P"), "S 9A FF P S 9B [3F] P");
    // 0x25 fits within the six kept bits, so it reads back unchanged.
    EXPECT_EQ(b.script("S 9A 25 P S 9B r P"), "S 9A 25 P S 9B [25] P");
    EXPECT_EQ(b.script("S 98 00 P"), "S 98* P");
}

// ---- PCA9560, PCA9561 ----

TEST(NvMuxRegisters, ThePointerMovesOnAfterEachByteAndWrapsToRegisterZero)
{
    // After pointer 02 the bytes land in registers 2 and 3, then the pointer wraps so the third
    // byte goes to register 0. The PCA9561 therefore has four registers.
    Bench b({ { "PCA9561", 0x98 }, { "PCA9560", 0x9E } });
    EXPECT_EQ(b.script("S 98 02 11 12 13 P"), "S 98 02 11 12 13 P");
    auto& chip = chipAt<NvMuxRegisters>(b, 0x98);
    EXPECT_EQ(chip.eeprom(2), 0x11);
    EXPECT_EQ(chip.eeprom(3), 0x12);
    EXPECT_EQ(chip.eeprom(0), 0x13); // wrapped after register 3
    // The script's second "S" without a STOP is shown as "Sr". Reading from pointer 3 gives
    // register 3 (0x12), then register 0 (0x13), then register 1, which this test never wrote.
    EXPECT_EQ(b.script("S 98 03 S 99 r+ r+ r P"), "S 98 03 Sr 99 [12+] [13+] [3F] P");
    // The two-register part wraps after register 1; bits 7 and 6 do not exist.
    EXPECT_EQ(b.script("S 9E 01 C5 2A P S 9E 00 S 9F r+ r P"), "S 9E 01 C5 2A P S 9E 00 Sr 9F [2A+] [05] P");
}

TEST(NvMuxRegisters, PointerFFReadsMuxInAndIsNoCommand)
{
    // Pointer 0xFF returns whatever setMuxIn last set, 0x15 then 0x2A, and the stored command
    // stays as it was.
    Bench b({ { "PCA9560", 0x98 } });
    auto& chip = chipAt<NvMuxRegisters>(b, 0x98);
    chip.setMuxIn(0x15);
    const std::uint8_t before = chip.command();
    EXPECT_EQ(b.script("S 98 FF S 99 r P"), "S 98 FF Sr 99 [15] P");
    EXPECT_EQ(chip.command(), before);
    chip.setMuxIn(0x2A);
    EXPECT_EQ(b.script("S 98 FF S 99 r P"), "S 98 FF Sr 99 [2A] P");
}

TEST(NvMuxRegisters, ACommandSentAloneChoosesMuxOutAtTheStop)
{
    Bench b({ { "PCA9561", 0x98 } });
    auto& chip = chipAt<NvMuxRegisters>(b, 0x98);
    chip.setMuxIn(0x21);
    // Registers 0 to 3 are filled with 01 to 04 first, so each mux choice below can be told apart
    // by its value.
    EXPECT_EQ(b.script("S 98 00 01 02 03 04 P"), "S 98 00 01 02 03 04 P");
    EXPECT_EQ(b.script("S 98 F8 P"), "S 98 F8 P"); // MUX_SELECT overridden, register 2
    EXPECT_EQ(chip.muxOut(), 0x03);
    EXPECT_EQ(b.script("S 98 F2 P"), "S 98 F2 P"); // MUX_SELECT overridden, MUX_IN
    EXPECT_EQ(chip.muxOut(), 0x21);
    EXPECT_EQ(b.script("S 98 F5 P"), "S 98 F5 P"); // the pin chooses: low, register 1
    EXPECT_EQ(chip.muxOut(), 0x02);
    // With the pin high, the same F5 command now passes MUX_IN through.
    chip.setMuxSelect(true);
    EXPECT_EQ(chip.muxOut(), 0x21);
    // A command with data after it is no command.
    EXPECT_EQ(b.script("S 98 F0 00 P"), "S 98 F0 00* P");
    // The refused F0 leaves the last accepted command, F5, in place.
    EXPECT_EQ(chip.command(), 0xF5);
}

// ---- SAA1064 ----

TEST(Saa1064, TheSubAddressMovesOnAfterEveryByte)
{
    Bench b({ { "SAA1064", 0x70 } });
    // Sub-address 00 followed by five bytes fills registers 0 to 4 with 0x51, 01, 02, 03, 04.
    EXPECT_EQ(b.script("S 70 00 51 01 02 03 04 P"), "S 70 00 51 01 02 03 04 P");
    auto& chip = chipAt<Saa1064>(b, 0x70);
    EXPECT_EQ(chip.reg(0), 0x51);
    EXPECT_EQ(chip.reg(4), 0x04);
    // Starting at sub-address 3, the two bytes fill registers 3 and 4 and register 0 keeps 0x51.
    EXPECT_EQ(b.script("S 70 03 AA BB P"), "S 70 03 AA BB P");
    EXPECT_EQ(chip.reg(3), 0xAA);
    EXPECT_EQ(chip.reg(4), 0xBB);
    EXPECT_EQ(chip.reg(0), 0x51);
}

TEST(Saa1064, ThePowerResetFlagIsSetAtPowerOnAndClearedByTheFirstRead)
{
    // The chip at 0x76 is read at 0x77. The first read gives 0x80 and the next gives 0x00.
    // powerFail sets the flag again for exactly one read.
    Bench b({ { "SAA1064", 0x76 } });
    EXPECT_EQ(b.script("S 77 r P"), "S 77 [80] P");
    EXPECT_EQ(b.script("S 77 r P"), "S 77 [00] P");
    chipAt<Saa1064>(b, 0x76).powerFail();
    EXPECT_EQ(b.script("S 77 r P S 77 r P"), "S 77 [80] P S 77 [00] P");
}

// ---- PCK2001, PCK2001M ----

TEST(Pck2001, TheBlockWriteSetsTheThreeEnableBytes)
{
    Bench b({ { "PCK2001", 0xD2 } });
    auto& chip = chipAt<Pck2001>(b, 0xD2);
    EXPECT_TRUE(chip.outputEnabled(17)); // everything on at power-on
    // After command 00 comes 03, and the three bytes that follow land in enables(0) to enables(2).
    EXPECT_EQ(b.script("S D2 00 03 01 80 40 P"), "S D2 00 03 01 80 40 P");
    EXPECT_EQ(chip.enables(0), 0x01);
    EXPECT_EQ(chip.enables(1), 0x80);
    EXPECT_EQ(chip.enables(2), 0x40);
    EXPECT_TRUE(chip.outputEnabled(16));
    // With enables(2) at 0x40 output 16 is on and 17 is off, while output 15 stays on from
    // enables(1) at 0x80.
    EXPECT_FALSE(chip.outputEnabled(17));
    EXPECT_TRUE(chip.outputEnabled(15));
    // The read address D3 is refused.
    EXPECT_EQ(b.script("S D3 P"), "S D3* P"); // write-only
}

TEST(Pck2001, TheMobilePartHoldsItsMissingOutputsAtZero)
{
    Bench b({ { "PCK2001M", 0xD2 } });
    // Writing 0xFF to all three bytes leaves 0x0F, 0xF0 and 0xC0: the bits for outputs the mobile
    // part lacks read as zero. Outputs 4 and 11 are off and 12 is on.
    EXPECT_EQ(b.script("S D2 00 03 FF FF FF P"), "S D2 00 03 FF FF FF P");
    auto& chip = chipAt<Pck2001>(b, 0xD2);
    EXPECT_EQ(chip.enables(0), 0x0F);
    EXPECT_EQ(chip.enables(1), 0xF0);
    EXPECT_EQ(chip.enables(2), 0xC0);
    EXPECT_FALSE(chip.outputEnabled(4));
    EXPECT_FALSE(chip.outputEnabled(11));
    EXPECT_TRUE(chip.outputEnabled(12));
}

} // namespace
} // namespace tw::sim

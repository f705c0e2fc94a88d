#include <gtest/gtest.h>

#include "bus/sim/board.h"
#include "bus/sim/simulated_adapter.h"
#include "bus/sim/static_ram.h"
#include "sim_bench.h"

namespace tw::sim {
namespace {

struct Bench : test::Bench {
    Bench() : test::Bench({{"PCF8570", 0xAE}, {"PCA9500", 0x30}}) {}
};

TEST(Pcf8570, WritesTakeEffectAtOnceAndTheAddressWrapsAtTheEnd)
{
    Bench b;
    EXPECT_EQ(b.run({0xAE, 0xFE, 0x11, 0x22, 0x33}), "S AE FE 11 22 33 P");
    // No write cycle: the RAM answers straight away.
    EXPECT_EQ(b.run({0xAE, 0xFE}, 3, 0xAF), "S AE FE Sr AF [11+] [22+] [33] P");
    EXPECT_EQ(b.run({0xAE, 0x00}, 1, 0xAF), "S AE 00 Sr AF [33] P");
}

TEST(Pca9500, ThePortLatchesItsByteAndReadsThePins)
{
    Bench b;
    EXPECT_EQ(b.run({0x30, 0xF7}), "S 30 F7 P");
    auto* chip = dynamic_cast<Pca9500*>(b.simulated.bus().chipAt(0x30));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->latch(), 0xF7);
    chip->setExternalPins(0x7F);  // something outside pulls P7 low
    EXPECT_EQ(b.run({}, 1, 0x31), "S Sr 31 [77] P");
}

TEST(Pca9500, TheEepromAnswersAboveThePortWithFourBytePages)
{
    Bench b;
    EXPECT_EQ(b.run({0xB0, 0x06, 1, 2, 3}), "S B0 06 01 02 03 P");
    EXPECT_EQ(b.run({0xB0, 0x00}), "S B0* P");  // in its write cycle
    b.now += 5000;
    // Bytes past the end of the page 04..07 wrapped to its start.
    EXPECT_EQ(b.run({0xB0, 0x04}, 4, 0xB1), "S B0 04 Sr B1 [03+] [FF+] [01+] [02] P");
}

TEST(PlugIn, AChipIsNotPluggedWhereAUserPlacedPartAlreadyAnswers)
{
    SimulatedAdapter adapter;
    BoardDescription board = defaultBoard();
    board.chips = {{"24C16", 0xA0}};
    adapter.loadBoard(board);
    EXPECT_FALSE(adapter.plugIn("PCF8570", 0xAE));  // inside the 24C16's addresses
    EXPECT_EQ(adapter.bus().entryAt(0xAE), nullptr);
    EXPECT_TRUE(adapter.plugIn("PCA9500", 0x30));
    EXPECT_EQ(occupiedAddresses("PCA9500", 0x30), (std::vector<std::uint8_t>{0x30, 0xB0}));
    EXPECT_TRUE(adapter.plugIn("PCA9556", 0x30));  // the same place: the board is swapped
    EXPECT_EQ(adapter.bus().entryAt(0x30)->model, "PCA9556");
}

}  // namespace
}  // namespace tw::sim

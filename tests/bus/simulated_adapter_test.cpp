/*
 * Checks the simulated adapter against its board description: which port carries the adapter, how
 * the trigger lines behave, which chips a board loads, and how a window plugging in its own chip
 * sets the board's chip aside and later brings it back with its memory. Bus traffic goes through
 * helpers that run a whole one-byte write or random read, START to STOP. A test-owned counter is
 * the bus clock, so an EEPROM write cycle ends only when a test moves it on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "bus/sim/board.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"

namespace tw::sim {
namespace {

TEST(SimulatedAdapter, DefaultBoardHasTheAdapterOnLpt1AndAn24C02AtA0)
{
    SimulatedAdapter adapter;
    // Of the three port slots, only 0x378 carries the adapter; 0x278 and the empty slot 0 are not
    // detected.
    EXPECT_EQ(adapter.LptBase(), (std::array<std::uint16_t, 3>{0x378, 0x278, 0}));
    EXPECT_TRUE(adapter.DetectAdapter(0x378));
    EXPECT_FALSE(adapter.DetectAdapter(0x278));
    EXPECT_FALSE(adapter.DetectAdapter(0));
    EXPECT_NE(dynamic_cast<SerialEeprom*>(adapter.bus().chipAt(0xA0)), nullptr);
}

TEST(SimulatedAdapter, WithoutTheAdapterOnThePortStartReportsHardwareNotDetected)
{
    SimulatedAdapter adapter;
    // With the port moved off the adapter, START fails before any bus traffic; moving it back
    // restores normal starts.
    adapter.setPortBase(0x278);
    EXPECT_FALSE(adapter.AdapterPresent());
    EXPECT_EQ(adapter.I2CStart(), Status::HardwareNotDetected);
    adapter.setPortBase(0x378);
    EXPECT_TRUE(adapter.AdapterPresent());
    EXPECT_EQ(adapter.I2CStart(), Status::Ok);
    adapter.I2CStop();
}

TEST(SimulatedAdapter, TriggerOperationsAreRecordedAndTheInputFollowsItsLevel)
{
    SimulatedAdapter adapter;
    adapter.SetTriggerOut(0);
    adapter.PulseTriggerHigh();
    adapter.SetTriggerOut(1);
    adapter.PulseTriggerLow();
    // Each trigger call is logged in order, and pulses leave the steady output level where
    // SetTriggerOut put it.
    EXPECT_EQ(adapter.triggerLog(), (std::vector<std::string>{"TL", "PH", "TH", "PL"}));
    EXPECT_EQ(adapter.triggerOutLevel(), 1);
    // Through the default loopback an output of 1 reads back as 0 here, and an output of 0 further
    // down reads back as 1.
    EXPECT_EQ(adapter.GetTriggerIn(), 0);
    adapter.setTriggerInLow(true);
    EXPECT_EQ(adapter.GetTriggerIn(), 1);
    adapter.setTriggerInLow(false);
    // The default board wires the output back to the input.
    adapter.SetTriggerOut(0);
    EXPECT_EQ(adapter.GetTriggerIn(), 1);
    adapter.PulseTriggerLow();
    EXPECT_EQ(adapter.GetTriggerIn(), 0);
    BoardDescription open = defaultBoard();
    open.triggerLoopback = false;
    SimulatedAdapter unwired(open);
    // Without the loopback the output does not reach the input, which stays at 0.
    unwired.SetTriggerOut(0);
    EXPECT_EQ(unwired.GetTriggerIn(), 0);
}

TEST(SimulatedAdapter, BoardIsDataAndUnknownModelsAreSkipped)
{
    BoardDescription board;
    board.chips = {{"24C02", 0xA2}, {"no-such-chip", 0x40}};
    // Moving the adapter to the second slot makes DetectAdapter find it at 0x278.
    board.lptBase = {0, 0x278, 0};
    board.adapterPort = 0x278;
    SimulatedAdapter adapter(board);
    // The unknown model is dropped while loading, so one chip remains.
    EXPECT_EQ(adapter.bus().chips().size(), 1u);
    EXPECT_NE(adapter.bus().chipAt(0xA2), nullptr);
    EXPECT_TRUE(adapter.DetectAdapter(0x278));
    ASSERT_NE(findChipModel("24C02"), nullptr);
}

// One byte written at a word address, then the write cycle let run out.
void writeByte(SimulatedAdapter& adapter, std::uint8_t slave, std::uint8_t word, std::uint8_t value,
               std::int64_t& now)
{
    ASSERT_EQ(adapter.I2CStart(), Status::Ok);
    ASSERT_EQ(adapter.I2CPutByte(slave), Ack);
    ASSERT_EQ(adapter.I2CPutByte(word), Ack);
    ASSERT_EQ(adapter.I2CPutByte(value), Ack);
    adapter.I2CStop();
    // Moving the clock 10000 on lets a pending write cycle run out before the next access.
    now += 10'000;
}

// The byte at a word address, or nothing when the address is not acknowledged.
std::optional<std::uint8_t> readByte(SimulatedAdapter& adapter, std::uint8_t slave, std::uint8_t word)
{
    std::optional<std::uint8_t> value;
    // The && chain stops at the first step that fails, leaving the value empty; the STOP below is
    // sent either way.
    if (adapter.I2CStart() == Status::Ok && adapter.I2CPutByte(slave) == Ack && adapter.I2CPutByte(word) == Ack
        && adapter.I2CStart() == Status::Ok && adapter.I2CPutByte(slave | 1) == Ack) {
        std::uint8_t status = 0;
        // The single byte is read with the master's NACK, which ends the read.
        value = adapter.I2CGetByte(1, status);
    }
    adapter.I2CStop();
    return value;
}

std::string modelAt(SimulatedAdapter& adapter, std::uint8_t address)
{
    const auto* entry = adapter.bus().entryAt(address);
    return entry ? entry->model : std::string();
}

struct WindowChips : testing::Test {
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(0);
    void useClock(SimulatedAdapter& adapter)
    {
        // The lambda holds its own copy of the shared pointer, so the bus reads whatever writeByte
        // adds through *now.
        adapter.bus().setClock([clock = now] { return *clock; });
        adapter.setPortBase(0x378);
    }
};

// A window's chip sets the default board's chip aside with its contents, and
// the first chip comes back as it was when its own window plugs it in again.
TEST_F(WindowChips, AWindowsPartSetsTheDefaultChipAsideAndItComesBackWithItsContents)
{
    SimulatedAdapter adapter;
    useClock(adapter);
    // The default board's 24C02 at 0xA0 takes this byte before any window chip is plugged in.
    writeByte(adapter, 0xA0, 0x05, 0x42, *now);
    ASSERT_TRUE(adapter.plugInForWindow("24C16", 0xA0));
    EXPECT_EQ(modelAt(adapter, 0xA0), "24C16");
    EXPECT_TRUE(readByte(adapter, 0xAE, 0x00).has_value());  // the 2 KB part answers at all eight blocks
    // 0xA2 selects the 24C16's block 1, so word 5 there is byte 256 + 5 = 0x105.
    writeByte(adapter, 0xA2, 0x05, 0x17, *now);
    ASSERT_TRUE(adapter.plugInForWindow("24C02", 0xA0));
    EXPECT_EQ(readByte(adapter, 0xA0, 0x05), 0x42);
    // The restored 24C02 answers at 0xA0 only, so the address byte 0xA2 is refused.
    EXPECT_FALSE(readByte(adapter, 0xA2, 0x05).has_value());
    ASSERT_TRUE(adapter.plugInForWindow("24C16", 0xA0));
    // The 24C16 that was set aside comes back with its block-1 byte intact.
    EXPECT_EQ(readByte(adapter, 0xA2, 0x05), 0x17);
}

TEST_F(WindowChips, TwoExpandersAtOneAddressEachKeepTheirRegisters)
{
    SimulatedAdapter adapter;
    useClock(adapter);
    writeByte(adapter, 0x40, 0x01, 0x3C, *now);  // the 8-bit part's output register
    ASSERT_TRUE(adapter.plugInForWindow("PCA9555", 0x40));
    writeByte(adapter, 0x40, 0x02, 0x81, *now);
    // Swapping back restores the 8-bit part with its register still 0x3C, while the 16-bit part
    // keeps 0x81 aside.
    ASSERT_TRUE(adapter.plugInForWindow("PCA9554", 0x40));
    EXPECT_EQ(readByte(adapter, 0x40, 0x01), 0x3C);
    ASSERT_TRUE(adapter.plugInForWindow("PCA9555", 0x40));
    EXPECT_EQ(readByte(adapter, 0x40, 0x02), 0x81);
}

// A chip the user placed is never set aside: the window then finds that chip.
TEST_F(WindowChips, AChipTheUserPlacedStays)
{
    BoardDescription board = defaultBoard();
    board.chips = {{"24C16", 0xA0}, {"PCA9554", 0x44}};
    SimulatedAdapter adapter(board);
    useClock(adapter);
    // Every plug-in that would overlap a user-placed chip returns false and leaves that chip in
    // place.
    EXPECT_FALSE(adapter.plugInForWindow("24C02", 0xA0));
    EXPECT_FALSE(adapter.plugInForWindow("24C512", 0xA4));  // inside the 24C16's blocks
    EXPECT_FALSE(adapter.plugInForWindow("PCA9555", 0x44));
    EXPECT_EQ(modelAt(adapter, 0xA0), "24C16");
    EXPECT_EQ(modelAt(adapter, 0x44), "PCA9554");
    EXPECT_TRUE(adapter.plugInForWindow("PCA9555", 0x46));  // a free address
}

TEST(SerialEeprom, TwoKilobytePartAnswersAtEightBlockAddresses)
{
    // 2048 bytes make eight 256-byte blocks, picked by address bits 3..1, so the part answers at
    // 0xA0 through 0xAE in steps of 2.
    SerialEeprom chip(0xA0, {2048, 16, 1, 5000});
    for (std::uint8_t a = 0xA0; a <= 0xAE; a += 2)
        EXPECT_TRUE(chip.onAddress(a)) << int(a);
    EXPECT_FALSE(chip.onAddress(0xB0));
    // Block 3 at word 0x10 is byte 0x310.
    ASSERT_TRUE(chip.onAddress(0xA6));
    ASSERT_TRUE(chip.onWrite(0x10));
    ASSERT_TRUE(chip.onWrite(0x77));
    // The STOP programs the written byte, and memory() shows it without any clock advance.
    chip.onStop();
    EXPECT_EQ(chip.memory()[0x310], 0x77);
}

}  // namespace
}  // namespace tw::sim

#include <gtest/gtest.h>

#include "bus/sim/board.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"

namespace tw::sim {
namespace {

TEST(SimulatedAdapter, DefaultBoardHasTheAdapterOnLpt1AndAn24C02AtA0)
{
    SimulatedAdapter adapter;
    EXPECT_EQ(adapter.LptBase(), (std::array<std::uint16_t, 3>{0x378, 0x278, 0}));
    EXPECT_TRUE(adapter.DetectAdapter(0x378));
    EXPECT_FALSE(adapter.DetectAdapter(0x278));
    EXPECT_FALSE(adapter.DetectAdapter(0));
    EXPECT_NE(dynamic_cast<SerialEeprom*>(adapter.bus().chipAt(0xA0)), nullptr);
}

TEST(SimulatedAdapter, WithoutTheAdapterOnThePortStartReportsHardwareNotDetected)
{
    SimulatedAdapter adapter;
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
    EXPECT_EQ(adapter.triggerLog(), (std::vector<std::string>{"TL", "PH", "TH", "PL"}));
    EXPECT_EQ(adapter.triggerOutLevel(), 1);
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
    unwired.SetTriggerOut(0);
    EXPECT_EQ(unwired.GetTriggerIn(), 0);
}

TEST(SimulatedAdapter, BoardIsDataAndUnknownModelsAreSkipped)
{
    BoardDescription board;
    board.chips = {{"24C02", 0xA2}, {"no-such-chip", 0x40}};
    board.lptBase = {0, 0x278, 0};
    board.adapterPort = 0x278;
    SimulatedAdapter adapter(board);
    EXPECT_EQ(adapter.bus().chips().size(), 1u);
    EXPECT_NE(adapter.bus().chipAt(0xA2), nullptr);
    EXPECT_TRUE(adapter.DetectAdapter(0x278));
    ASSERT_NE(findChipModel("24C02"), nullptr);
}

TEST(SerialEeprom, TwoKilobytePartAnswersAtEightBlockAddresses)
{
    SerialEeprom chip(0xA0, {2048, 16, 1, 5000});
    for (std::uint8_t a = 0xA0; a <= 0xAE; a += 2)
        EXPECT_TRUE(chip.onAddress(a)) << int(a);
    EXPECT_FALSE(chip.onAddress(0xB0));
    // Block 3 at word 0x10 is byte 0x310.
    ASSERT_TRUE(chip.onAddress(0xA6));
    ASSERT_TRUE(chip.onWrite(0x10));
    ASSERT_TRUE(chip.onWrite(0x77));
    chip.onStop();
    EXPECT_EQ(chip.memory()[0x310], 0x77);
}

}  // namespace
}  // namespace tw::sim

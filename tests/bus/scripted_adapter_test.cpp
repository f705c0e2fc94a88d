/*
 * Drives a ScriptedAdapter by hand and checks that each bus call lands in its transcript and that
 * each scripted failure comes back from the call it was set on. In the transcript, S is a START,
 * Sr a repeated START, bare hex a byte written (with * when refused), brackets a byte read (with +
 * when the master acknowledged it) and P a STOP.
 */
#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"

namespace tw {
namespace {

TEST(ScriptedAdapter, WritesDownEveryEventInTranscriptNotation)
{
    ScriptedAdapter bus;
    bus.queueReads({0x12, 0x34});
    std::uint8_t status = 0;
    (void)bus.I2CStart();
    (void)bus.I2CPutByte(0xA0);
    (void)bus.I2CPutByte(0x00);
    (void)bus.I2CStart();
    (void)bus.I2CPutByte(0xA1);
    EXPECT_EQ(bus.I2CGetByte(0, status), 0x12);
    EXPECT_EQ(status, Ack);
    EXPECT_EQ(bus.I2CGetByte(1, status), 0x34);
    EXPECT_EQ(status, Nack);
    bus.I2CStop();
    bus.SetTriggerOut(0);
    bus.PulseTriggerHigh();
    EXPECT_EQ(bus.transcript(), "S A0 00 Sr A1 [12+] [34] P TL PH");
}

TEST(ScriptedAdapter, FailsTheStartRefusesTheByteAndCorruptsTheStatusItIsToldTo)
{
    ScriptedAdapter bus;
    // Counting from zero, the second START fails and the third byte put is refused.
    bus.failStart(1, Status::SdaStuckLow);
    bus.refuseByte(2);
    bus.answerRead(0, 0x3C, Nack);
    std::uint8_t status = 0;
    EXPECT_EQ(bus.I2CStart(), Status::Ok);
    EXPECT_EQ(bus.I2CPutByte(0x40), Ack);
    EXPECT_EQ(bus.I2CPutByte(0x01), Ack);
    EXPECT_EQ(bus.I2CPutByte(0x02), Nack);
    EXPECT_EQ(bus.I2CStart(), Status::SdaStuckLow);
    EXPECT_EQ(bus.I2CGetByte(0, status), 0x3C);
    EXPECT_EQ(status, Nack);
    bus.I2CStop();
    // The read is written [3C+] because the master asked to acknowledge it, while the returned
    // status carries the scripted Nack; the failed START shows its status in parentheses.
    EXPECT_EQ(bus.transcript(), "S 40 01 02* Sr(08) [3C+] P");
}

TEST(ScriptedAdapter, NobodyAnswersRefusesOnlyAddressBytes)
{
    ScriptedAdapter bus;
    bus.setNobodyAnswers(true);
    (void)bus.I2CStart();
    // Only the first byte after a START counts as an address, so 0x01 is still acknowledged.
    EXPECT_EQ(bus.I2CPutByte(0x40), Nack);
    EXPECT_EQ(bus.I2CPutByte(0x01), Ack);
    bus.I2CStop();
    EXPECT_EQ(bus.transcript(), "S 40* 01 P");
}

TEST(ScriptedAdapter, ResetForgetsScriptAndCounters)
{
    ScriptedAdapter bus;
    bus.failStart(0, 4);
    bus.reset();
    EXPECT_EQ(bus.I2CStart(), Status::Ok);
    bus.I2CStop();
    EXPECT_EQ(bus.transcript(), "S P");
}

}  // namespace
}  // namespace tw

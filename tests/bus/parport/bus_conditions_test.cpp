// Stuck lines, clock stretching, bus recovery and a missing or failing port, on
// the whole parallel-port path.
#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"
#include "parport_bench.h"

namespace tw::parport::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

void write(I2CAdapter& bus, std::initializer_list<std::uint8_t> bytes)
{
    if (bus.I2CStart() == Status::Ok)
        for (std::uint8_t b : bytes)
            if (bus.I2CPutByte(b) != Ack)
                break;
    bus.I2CStop();
}

void readFrom(I2CAdapter& bus, std::uint8_t word, int count)
{
    std::uint8_t status = 0;
    if (bus.I2CStart() == Status::Ok && bus.I2CPutByte(0xA0) == Ack && bus.I2CPutByte(word) == Ack
        && bus.I2CStart() == Status::Ok && bus.I2CPutByte(0xA1) == Ack)
        for (int i = 0; i < count; ++i)
            (void)bus.I2CGetByte(i == count - 1 ? 1 : 0, status);
    bus.I2CStop();
}

// The longest time SCL stayed low in the bus trace.
Nanos longestSclLow(const std::vector<LineChange>& trace)
{
    Nanos longest{};
    Nanos fell{};
    for (std::size_t i = 1; i < trace.size(); ++i) {
        if (trace[i - 1].levels.scl && !trace[i].levels.scl)
            fell = trace[i].time;
        if (!trace[i - 1].levels.scl && trace[i].levels.scl)
            longest = std::max(longest, trace[i].time - fell);
    }
    return longest;
}

class BusConditions : public ::testing::Test {
protected:
    ParportBench bench;
    ScriptedAdapter bus{&bench.adapter};
};

TEST_F(BusConditions, StartClocksFreeAnEepromLeftDrivingAZeroBit)
{
    // A STOP sent right after the read address: the EEPROM already drives bit 7
    // of 0x00, so SDA never rises and the STOP does not happen.
    bench.eepromChip().memory()[0] = 0x00;
    ASSERT_EQ(bench.adapter.I2CStart(), Status::Ok);
    ASSERT_EQ(bench.adapter.I2CPutByte(0xA1), Ack);
    bench.adapter.I2CStop();
    ASSERT_FALSE(bench.bus.levels().sda);

    bench.bus.clearTrace();
    EXPECT_EQ(bench.adapter.I2CStart(), Status::Ok);
    // Bit 7 was clocked by the failed STOP: seven data bits and the acknowledge
    // slot remain.
    EXPECT_EQ(bench.sclPulses(), 8);
    bench.adapter.I2CStop();

    write(bus, {0xA0, 0x05, 0x77});
    bench.time->advance(milliseconds(10));
    bus.clearTranscript();
    readFrom(bus, 0x05, 1);
    EXPECT_EQ(bus.transcript(), "S A0 05 Sr A1 [77] P");
}

TEST_F(BusConditions, SdaHeldLowForGoodGetsNineClocksAndCode8)
{
    bench.holdLow(true, false);
    bench.bus.clearTrace();
    EXPECT_EQ(bench.adapter.I2CStart(), Status::SdaStuckLow);
    EXPECT_EQ(bench.sclPulses(), 9);
    bench.adapter.I2CStop();
    // SCL still follows the master: the adapter is there, the line is stuck.
    EXPECT_TRUE(bench.adapter.AdapterPresent());
}

TEST_F(BusConditions, SclHeldLowEndsTheStartAfterTheStretchTimeout)
{
    bench.holdLow(false, true);
    const Nanos before = bench.time->now();
    EXPECT_EQ(bench.adapter.I2CStart(), Status::SclStuckLow);
    const Nanos waited = bench.time->now() - before;
    EXPECT_GE(waited, milliseconds(25));
    EXPECT_LT(waited, milliseconds(26));
    bench.adapter.I2CStop();
    EXPECT_TRUE(bench.adapter.AdapterPresent());
}

TEST_F(BusConditions, SlaveStretchingTheClockIsWaitedFor)
{
    bench.eeprom.setStretch(microseconds(200));
    write(bus, {0xA0, 0x20, 0x11, 0x22});
    EXPECT_EQ(bus.transcript(), "S A0 20 11 22 P");
    bench.time->advance(milliseconds(10));
    bus.clearTranscript();
    bench.bus.clearTrace();
    readFrom(bus, 0x20, 2);
    EXPECT_EQ(bus.transcript(), "S A0 20 Sr A1 [11+] [22] P");
    EXPECT_GE(longestSclLow(bench.bus.trace()), microseconds(200));
}

TEST_F(BusConditions, SlaveStretchingPastTheTimeoutEndsTheTransactionWithCode128)
{
    bench.eeprom.setStretch(milliseconds(1000));
    ASSERT_EQ(bench.adapter.I2CStart(), Status::Ok);
    ASSERT_EQ(bench.adapter.I2CPutByte(0xA0), Ack);  // the EEPROM holds SCL after this acknowledge

    const Nanos before = bench.time->now();
    EXPECT_EQ(bench.adapter.I2CPutByte(0x20), Nack);
    EXPECT_EQ(bench.adapter.I2CPutByte(0x11), Nack);  // no second wait once SCL is known stuck
    bench.adapter.I2CStop();
    const Nanos spent = bench.time->now() - before;
    EXPECT_GE(spent, milliseconds(25));
    EXPECT_LT(spent, milliseconds(26));

    EXPECT_EQ(bench.adapter.I2CStart(), Status::SclStuckLow);
    bench.adapter.I2CStop();
    bench.time->advance(milliseconds(1000));
    EXPECT_EQ(bench.adapter.I2CStart(), Status::Ok);
    bench.adapter.I2CStop();
}

TEST_F(BusConditions, UnpluggedAdapterIsHardwareNotDetected)
{
    bench.port.setBoardConnected(false);
    EXPECT_FALSE(bench.adapter.DetectAdapter(kBenchPortBase));
    EXPECT_FALSE(bench.adapter.AdapterPresent());
    EXPECT_EQ(bench.adapter.I2CStart(), Status::HardwareNotDetected);
    bench.adapter.I2CStop();

    bench.port.setBoardConnected(true);
    EXPECT_TRUE(bench.adapter.AdapterPresent());
    EXPECT_EQ(bench.adapter.I2CStart(), Status::Ok);
    bench.adapter.I2CStop();
}

TEST_F(BusConditions, PortWithoutDeviceIsHardwareNotDetected)
{
    bench.adapter.setPortBase(0x278);  // no such port in the kernel's table
    EXPECT_FALSE(bench.adapter.AdapterPresent());
    EXPECT_EQ(bench.adapter.I2CStart(), Status::HardwareNotDetected);
    EXPECT_EQ(bench.adapter.I2CPutByte(0xA0), Nack);
    bench.adapter.I2CStop();
}

TEST_F(BusConditions, PortDriverRefusingAccessIsAdapterNotFunctioning)
{
    bench.port.setFailing(true);
    EXPECT_EQ(bench.adapter.I2CStart(), Status::AdapterNotFunctioning);
    bench.adapter.I2CStop();
    bench.port.setFailing(false);
    EXPECT_EQ(bench.adapter.I2CStart(), Status::Ok);
    bench.adapter.I2CStop();
}

}  // namespace
}  // namespace tw::parport::test

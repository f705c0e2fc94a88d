/*
 * Defines the conformance tests that each registered adapter runs against the EEPROM at 0xA0, plus
 * the rig for the simulated adapter. Each test builds a fresh rig from its parameter's factory and
 * wraps the adapter in a ScriptedAdapter that records a transcript. It then compares transcripts
 * for page writes, addressing during the write cycle, abandoned writes, unowned addresses, the
 * master's acknowledge and stuck lines. Tests of single bus operations skip themselves when the
 * rig moves only whole messages or cannot hold lines low.
 */
#include "bus/adapter_conformance.h"

#include "bus/scripted_adapter.h"
#include "bus/transaction.h"
#include "bus/sim/simulated_adapter.h"

namespace tw::test {
namespace {

// Runs one write transaction through Transaction, which hands an adapter that
// moves whole messages the whole transaction; returns the transcript.
std::string writeBytes(ScriptedAdapter& bus, std::initializer_list<std::uint8_t> bytes)
{
    // Clearing first makes the returned transcript hold only this transaction.
    bus.clearTranscript();
    Transaction t(bus);
    (void)(t.start() && t.address(*bytes.begin()));
    for (auto it = bytes.begin() + 1; it != bytes.end() && t.put(*it);)
        ++it;
    (void)t.stop();
    return bus.transcript();
}

std::string readFrom(ScriptedAdapter& bus, std::uint8_t word, int count)
{
    bus.clearTranscript();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
    (void)ReadBytes(bus, 0xA0, word, out);
    return bus.transcript();
}

TEST_P(AdapterConformance, PageWriteWrapsInsideThePageAndSequentialReadReturnsIt)
{
    AdapterRig rig = GetParam().make();
    ScriptedAdapter bus(rig.adapter.get());

    // Word 0x0E is two bytes before the end of the 8-byte page 0x08..0x0F: the
    // third and fourth bytes wrap to 0x08 and 0x09.
    EXPECT_EQ(writeBytes(bus, {0xA0, 0x0E, 0x11, 0x22, 0x33, 0x44}), "S A0 0E 11 22 33 44 P");
    // Ten milliseconds of simulated time let the write cycle finish before the read.
    rig.elapse(10000);
    // 0x08 and 0x09 hold the wrapped 33 and 44, 0x0A to 0x0D were never written and read FF, and
    // 0x0E and 0x0F hold 11 and 22. The master acknowledges every byte but the last.
    EXPECT_EQ(readFrom(bus, 0x08, 8), "S A0 08 Sr A1 [33+] [44+] [FF+] [FF+] [FF+] [FF+] [11+] [22] P");
}

TEST_P(AdapterConformance, AddressIsRefusedDuringTheWriteCycle)
{
    AdapterRig rig = GetParam().make();
    ScriptedAdapter bus(rig.adapter.get());

    EXPECT_EQ(writeBytes(bus, {0xA0, 0x00, 0x5A}), "S A0 00 5A P");
    // Straight after the write the chip refuses its address, marked with a star, and the
    // transaction ends with the STOP.
    EXPECT_EQ(writeBytes(bus, {0xA0, 0x00}), "S A0* P");
    rig.elapse(10000);
    EXPECT_EQ(readFrom(bus, 0x00, 1), "S A0 00 Sr A1 [5A] P");
}

TEST_P(AdapterConformance, StartInsteadOfStopAbandonsThePageWrite)
{
    AdapterRig rig = GetParam().make();
    if (!rig.byteLevel)
        GTEST_SKIP() << "every transfer of this adapter ends with STOP";
    ScriptedAdapter bus(rig.adapter.get());

    bus.clearTranscript();
    // Bytes go straight to the adapter, without Transaction, so a second START can come before any
    // STOP.
    ASSERT_EQ(bus.I2CStart(), Status::Ok);
    (void)bus.I2CPutByte(0xA0);
    (void)bus.I2CPutByte(0x20);
    (void)bus.I2CPutByte(0x99);
    ASSERT_EQ(bus.I2CStart(), Status::Ok);  // no STOP: nothing is programmed
    bus.I2CStop();
    // Word 0x20 was never programmed and still reads FF.
    EXPECT_EQ(readFrom(bus, 0x20, 1), "S A0 20 Sr A1 [FF] P");
}

TEST_P(AdapterConformance, AddressNobodyOwnsIsNotAcknowledged)
{
    AdapterRig rig = GetParam().make();
    ScriptedAdapter bus(rig.adapter.get());
    // No one acknowledges 0x90, and the EEPROM can still be read afterwards.
    EXPECT_EQ(writeBytes(bus, {0x90, 0x01}), "S 90* P");
    EXPECT_EQ(readFrom(bus, 0x00, 1), "S A0 00 Sr A1 [FF] P");
}

TEST_P(AdapterConformance, GetByteReportsTheMastersAcknowledge)
{
    AdapterRig rig = GetParam().make();
    if (!rig.byteLevel)
        GTEST_SKIP() << "this adapter reads whole messages only";
    std::uint8_t status = 0x55;
    ASSERT_EQ(rig.adapter->I2CStart(), Status::Ok);
    ASSERT_EQ(rig.adapter->I2CPutByte(0xA1), Ack);
    (void)rig.adapter->I2CGetByte(0, status);
    EXPECT_EQ(status, Ack);
    (void)rig.adapter->I2CGetByte(1, status);
    EXPECT_EQ(status, Nack);
    rig.adapter->I2CStop();
}

TEST_P(AdapterConformance, StuckLinesGiveTheirStartCodes)
{
    AdapterRig rig = GetParam().make();
    if (!rig.holdLinesLow)
        GTEST_SKIP() << "this rig cannot hold lines low";
    struct Case {
        bool sda, scl;
        StatusCode code;
    };
    // Each case holds one or both lines low and expects START to name which. A STOP follows every
    // attempt.
    for (const Case c : {Case{true, false, Status::SdaStuckLow}, Case{false, true, Status::SclStuckLow},
                         Case{true, true, Status::SclSdaStuckLow}}) {
        rig.holdLinesLow(c.sda, c.scl);
        EXPECT_EQ(rig.adapter->I2CStart(), c.code) << "sda " << c.sda << " scl " << c.scl;
        rig.adapter->I2CStop();
    }
    // Once both lines are released, START must succeed again.
    rig.holdLinesLow(false, false);
    EXPECT_EQ(rig.adapter->I2CStart(), Status::Ok);
    rig.adapter->I2CStop();
}

AdapterRig simulatedRig()
{
    auto adapter = std::make_shared<sim::SimulatedAdapter>();
    // The bus clock reads a shared counter that only elapse advances, so write-cycle timing
    // follows the test rather than real time.
    auto now = std::make_shared<std::int64_t>(0);
    adapter->bus().setClock([now] { return *now; });
    adapter->setPortBase(0x378);
    // byteLevel keeps its default of true, so the single-operation tests run on the simulated
    // adapter.
    return {adapter, [now](int us) { *now += us; },
            [adapter](bool sda, bool scl) {
                adapter->bus().setSdaStuck(sda);
                adapter->bus().setSclStuck(scl);
            }};
}

// The naming lambda names each instantiation after its factory.
INSTANTIATE_TEST_SUITE_P(Simulated, AdapterConformance, ::testing::Values(RigFactory{"Simulated", simulatedRig}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test

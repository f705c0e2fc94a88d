// The pin mappings as data, and what the adapter does with the port's pins on
// each of them: the idle state and the trigger lines.
#include <gtest/gtest.h>

#include <set>

#include "bus/parport/pin_mapping.h"
#include "bus/parport/port_pins.h"
#include "parport_bench.h"

namespace tw::parport::test {
namespace {

using std::chrono::microseconds;

// For every mapping this checks four things. Its name is unique, and findPinMapping returns that
// same entry. Its three outputs sit on a drivable register and its three inputs on the status
// register. None of the six pins is used twice.
TEST(PinMappings, OutputsAreDrivenPinsInputsAreStatusPinsAndNoPinServesTwice)
{
    std::set<std::string_view> names;
    for (const PinMapping& mapping : pinMappings()) {
        SCOPED_TRACE(std::string(mapping.name));
        EXPECT_TRUE(names.insert(mapping.name).second) << "name used twice";
        EXPECT_EQ(findPinMapping(mapping.name), &mapping);
        std::set<int> used;
        // A single used set covers outputs and inputs, so a pin serving as both an output and an
        // input also fails.
        for (const OutputPin& out : {mapping.sclOut, mapping.sdaOut, mapping.triggerOut}) {
            const PortPin* pin = findPortPin(out.pin);
            ASSERT_NE(pin, nullptr) << out.pin;
            EXPECT_NE(pin->reg, PortRegister::Status) << "pin " << out.pin << " cannot be driven";
            EXPECT_TRUE(used.insert(out.pin).second) << "pin " << out.pin;
        }
        for (const InputPin& in : {mapping.sclIn, mapping.sdaIn, mapping.triggerIn}) {
            const PortPin* pin = findPortPin(in.pin);
            ASSERT_NE(pin, nullptr) << in.pin;
            EXPECT_EQ(pin->reg, PortRegister::Status) << "pin " << in.pin << " cannot be read";
            EXPECT_TRUE(used.insert(in.pin).second) << "pin " << in.pin;
        }
    }
    // pinMappingNames must list exactly the mappings found in the loop, and there must be at least
    // two.
    EXPECT_GE(names.size(), 2u);
    EXPECT_EQ(pinMappingNames().size(), names.size());
}

TEST(PinMappings, UnknownNameLeavesTheChoiceAlone)
{
    // The bench starts on D7/SelectIn. The unknown "D3/D4" returns false and keeps that choice,
    // and a known name then switches it.
    ParportBench bench("D7/SelectIn", kD7SelectInBoard);
    EXPECT_FALSE(bench.adapter.selectPinMapping("D3/D4"));
    EXPECT_EQ(bench.adapter.pinMapping().name, "D7/SelectIn");
    EXPECT_TRUE(bench.adapter.selectPinMapping("D0/D1"));
    EXPECT_EQ(bench.adapter.pinMapping().name, "D0/D1");
}

// One parameter: the suffix for the test name, the mapping to select and the board wiring that
// must match it.
struct Wiring {
    const char* test;
    const char* mapping;
    BoardWiring board;
};

// ctest lists each case by this rather than by the bytes of the struct.
void PrintTo(const Wiring& wiring, std::ostream* out)
{
    *out << wiring.mapping;
}

// Each test gets a fresh bench built from its parameter. board refers to that same parameter's
// wiring.
class AdapterPins : public ::testing::TestWithParam<Wiring> {
protected:
    ParportBench bench{GetParam().mapping, GetParam().board};
    const BoardWiring& board = GetParam().board;
};

TEST_P(AdapterPins, OpenedPortIdlesWithTheBusReleasedAndSpareOutputsHigh)
{
    // With both lines released, each output pin shows high unless its board driver inverts.
    EXPECT_EQ(bench.bus.levels(), (LineLevels{true, true}));
    EXPECT_EQ(bench.port.pinHigh(board.sclOut.pin), !board.sclOut.inverted);
    EXPECT_EQ(bench.port.pinHigh(board.sdaOut.pin), !board.sdaOut.inverted);
    EXPECT_TRUE(bench.port.pinHigh(board.triggerOut));
    // All other data pins and control pins must be high. In FakeParport that means control bits 0,
    // 1 and 3 clear (pins 1, 14, 17) and bit 2 set (pin 16).
    for (int pin : {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 17}) {
        if (pin != board.sclOut.pin && pin != board.sdaOut.pin) {
            EXPECT_TRUE(bench.port.pinHigh(pin)) << "pin " << pin;
        }
    }
    // No interrupts, and the data lines stay outputs.
    EXPECT_EQ(bench.port.controlRegister() & 0x30, 0);
}

TEST_P(AdapterPins, TriggerOutputTakesLevelsAndPulsesForTenMicroseconds)
{
    // FakeParport logs only changes of level, so after a pulse the last two entries are its two
    // edges.
    const auto& trace = bench.port.triggerOutTrace();
    bench.adapter.SetTriggerOut(0);
    EXPECT_FALSE(bench.port.pinHigh(board.triggerOut));
    bench.adapter.PulseTriggerHigh();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_TRUE(trace[trace.size() - 2].second);
    EXPECT_FALSE(trace.back().second);
    // The 10 µs is measured in simulated time between the pulse's two edges.
    EXPECT_EQ(trace.back().first - trace[trace.size() - 2].first, microseconds(10));

    bench.adapter.SetTriggerOut(1);
    EXPECT_TRUE(bench.port.pinHigh(board.triggerOut));
    bench.adapter.PulseTriggerLow();
    EXPECT_FALSE(trace[trace.size() - 2].second);
    EXPECT_TRUE(trace.back().second);
    EXPECT_EQ(trace.back().first - trace[trace.size() - 2].first, microseconds(10));
}

TEST_P(AdapterPins, TriggerInputReadsOneWhileItsPinIsLow)
{
    // The fake starts the trigger input pin high, and the adapter reads the low pin as 1.
    EXPECT_EQ(bench.adapter.GetTriggerIn(), 0);
    bench.port.setTriggerInPin(false);
    EXPECT_EQ(bench.adapter.GetTriggerIn(), 1);
    bench.port.setTriggerInPin(true);
    EXPECT_EQ(bench.adapter.GetTriggerIn(), 0);
}

// One run per wiring, named after the test field instead of the PrintTo text.
INSTANTIATE_TEST_SUITE_P(Parport, AdapterPins,
                         ::testing::Values(Wiring{"D0D1", "D0/D1", kD0D1Board},
                                           Wiring{"D7SelectIn", "D7/SelectIn", kD7SelectInBoard}),
                         [](const auto& info) { return std::string(info.param.test); });

}  // namespace
}  // namespace tw::parport::test

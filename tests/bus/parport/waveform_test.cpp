// The waveform the adapter puts on the wires, checked by an independent I²C
// decoder (sigrok-cli reading a VCD of the pin-level bus) and by its timing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bus/scripted_adapter.h"
#include "parport_bench.h"
#include "vcd.h"

namespace tw::parport::test {
namespace {

using ::testing::IsEmpty;

const char* const kSigrokMissing =
    "sigrok-cli is not installed: the waveform is decoded by it. Install the Debian package "
    "sigrok-cli (scripts/setup.sh does).";

// Idle bus after the last change, so the decoder sees the final STOP.
constexpr Nanos kTail = std::chrono::microseconds(50);

bool sigrokInstalled()
{
    return std::system("command -v sigrok-cli >/dev/null 2>&1") == 0;
}

// sigrok's I²C annotations of a VCD with channels SCL and SDA, one per entry.
std::vector<std::string> sigrokDecode(const std::filesystem::path& vcd)
{
    const std::string command = "sigrok-cli -I vcd -i '" + vcd.string()
        + "' -P i2c:scl=SCL:sda=SDA "
          "-A i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write 2>&1";
    std::vector<std::string> annotations;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return annotations;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text.rfind("i2c-1: ", 0) == 0)
            text.erase(0, 7);
        annotations.push_back(text);
    }
    ::pclose(pipe);
    return annotations;
}

std::string hex2(int value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The annotations sigrok gives for a transcript ("S A0 10 Sr A1 [5A+] [3C] P"):
// the R/W bit and the 7-bit address, data bytes, then every byte's ACK or NACK.
std::vector<std::string> expectedAnnotations(const std::string& transcript)
{
    std::vector<std::string> expected;
    std::istringstream events(transcript);
    std::string event;
    bool addressNext = false;
    while (events >> event) {
        if (event == "S" || event == "Sr") {
            expected.push_back(event == "S" ? "Start" : "Start repeat");
            addressNext = true;
        } else if (event == "P") {
            expected.push_back("Stop");
        } else if (event.front() == '[') {
            expected.push_back("Data read: " + event.substr(1, 2));
            expected.push_back(event[3] == '+' ? "ACK" : "NACK");
        } else {
            const int byte = std::stoi(event.substr(0, 2), nullptr, 16);
            if (addressNext) {
                const bool read = (byte & 1) != 0;
                expected.push_back(read ? "Read" : "Write");  // the R/W bit, told first
                expected.push_back((read ? "Address read: " : "Address write: ") + hex2(byte >> 1));
            } else {
                expected.push_back("Data write: " + hex2(byte));
            }
            expected.push_back(event.back() == '*' ? "NACK" : "ACK");
            addressNext = false;
        }
    }
    return expected;
}

// Standard-mode minimums (100 kHz).
constexpr Nanos kMinSclLow = std::chrono::nanoseconds(4700);
constexpr Nanos kMinSclHigh = std::chrono::nanoseconds(4000);
constexpr Nanos kMinRepeatedStartSetUp = std::chrono::nanoseconds(4700);
constexpr Nanos kMinStartHold = std::chrono::nanoseconds(4000);
constexpr Nanos kMinStopSetUp = std::chrono::nanoseconds(4000);
constexpr Nanos kMinBusFree = std::chrono::nanoseconds(4700);
constexpr Nanos kMinDataSetUp = std::chrono::nanoseconds(250);

// Every interval in a bus trace that the minimums above bound, and each one that
// falls short, as "SCL high 3000 ns at 41000 ns (at least 4000 ns)". The counts
// show that the trace held what was to be checked.
struct BusTimingReport {
    std::vector<std::string> faults;
    int sclHighPhases = 0;
    int sclLowPhases = 0;
    int repeatedStarts = 0;
    int stops = 0;
    int busFreeTimes = 0;
};

BusTimingReport checkBusTiming(const std::vector<LineChange>& trace)
{
    BusTimingReport report;
    const auto check = [&report](const char* what, Nanos from, Nanos to, Nanos least) {
        if (to - from < least)
            report.faults.push_back(std::string(what) + " " + std::to_string((to - from).count()) + " ns at "
                                    + std::to_string(from.count()) + " ns (at least "
                                    + std::to_string(least.count()) + " ns)");
    };
    std::optional<Nanos> sclRose;
    std::optional<Nanos> sclFell;
    std::optional<Nanos> started;   // SDA fell while SCL was high
    std::optional<Nanos> stopped;   // SDA rose while SCL was high
    std::optional<Nanos> sdaMoved;  // SDA changed while SCL was low
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const LineLevels before = trace[i - 1].levels;
        const LineLevels now = trace[i].levels;
        const Nanos t = trace[i].time;
        if (!before.scl && now.scl) {
            if (sclFell) {
                check("SCL low", *sclFell, t, kMinSclLow);
                ++report.sclLowPhases;
                if (sdaMoved && *sdaMoved >= *sclFell)
                    check("data set-up", *sdaMoved, t, kMinDataSetUp);
            }
            sclRose = t;
        } else if (before.scl && !now.scl) {
            if (sclRose) {
                check("SCL high", *sclRose, t, kMinSclHigh);
                ++report.sclHighPhases;
            }
            if (started && (!sclRose || *started > *sclRose))
                check("START hold", *started, t, kMinStartHold);
            sclFell = t;
        } else if (before.sda != now.sda && now.scl) {
            if (!now.sda) {
                if (stopped && (!sclRose || *sclRose < *stopped)) {
                    check("bus free", *stopped, t, kMinBusFree);
                    ++report.busFreeTimes;
                } else if (sclRose) {
                    check("repeated START set-up", *sclRose, t, kMinRepeatedStartSetUp);
                    ++report.repeatedStarts;
                }
                started = t;
            } else {
                if (sclRose)
                    check("STOP set-up", *sclRose, t, kMinStopSetUp);
                ++report.stops;
                stopped = t;
            }
        } else if (before.sda != now.sda) {
            sdaMoved = t;
        }
    }
    return report;
}

struct Transaction {
    const char* name;
    std::function<void(ScriptedAdapter&)> run;
    const char* transcript;
};

// ctest lists each case by these rather than by the bytes of the struct.
void PrintTo(const Transaction& transaction, std::ostream* out)
{
    *out << transaction.transcript;
}

void write(ScriptedAdapter& bus, std::initializer_list<std::uint8_t> bytes)
{
    if (bus.I2CStart() == Status::Ok)
        for (std::uint8_t b : bytes)
            if (bus.I2CPutByte(b) != Ack)
                break;
    bus.I2CStop();
}

void readTwoFrom10(ScriptedAdapter& bus)
{
    std::uint8_t status = 0;
    if (bus.I2CStart() == Status::Ok && bus.I2CPutByte(0xA0) == Ack && bus.I2CPutByte(0x10) == Ack
        && bus.I2CStart() == Status::Ok && bus.I2CPutByte(0xA1) == Ack) {
        (void)bus.I2CGetByte(0, status);
        (void)bus.I2CGetByte(1, status);
    }
    bus.I2CStop();
}

class Waveform : public ::testing::TestWithParam<Transaction> {
protected:
    ParportBench bench;
    TempFolder files;
};

TEST_P(Waveform, SigrokDecodesTheTranscript)
{
    ASSERT_TRUE(sigrokInstalled()) << kSigrokMissing;
    bench.eepromChip().memory()[0x10] = 0x5A;
    bench.eepromChip().memory()[0x11] = 0x3C;
    ScriptedAdapter bus(&bench.adapter);
    bench.bus.clearTrace();

    GetParam().run(bus);

    ASSERT_EQ(bus.transcript(), GetParam().transcript);
    const auto vcd = files.path() / "bus.vcd";
    writeVcd(vcd, bench.bus.trace(), kTail);
    EXPECT_EQ(sigrokDecode(vcd), expectedAnnotations(GetParam().transcript));
}

INSTANTIATE_TEST_SUITE_P(
    Parport, Waveform,
    ::testing::Values(Transaction{"Write", [](ScriptedAdapter& bus) { write(bus, {0xA0, 0x10, 0x5A, 0x3C}); },
                                  "S A0 10 5A 3C P"},
                      Transaction{"ReadWithRepeatedStart", readTwoFrom10, "S A0 10 Sr A1 [5A+] [3C] P"},
                      Transaction{"AddressNotAcknowledged", [](ScriptedAdapter& bus) { write(bus, {0x40, 0x00}); },
                                  "S 40* P"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClockCase {
    int requestedKHz;
    int expectedKHz;  // above 100 kHz the clock stays at 100; 0 means not chosen yet
};

void PrintTo(const ClockCase& clock, std::ostream* out)
{
    *out << clock.requestedKHz << " kHz requested";
}

class ClockRate : public ::testing::TestWithParam<ClockCase> {
protected:
    ParportBench bench;
    TempFolder files;
};

TEST_P(ClockRate, SclPeriodInTheVcdMatchesTheChosenClock)
{
    // Every register access costs simulated time, as on real hardware; the
    // master must not let it add up into a slower clock.
    bench.port.setAccessTime(std::chrono::microseconds(1));
    bench.adapter.setFrequencyKHz(GetParam().requestedKHz);
    ScriptedAdapter bus(&bench.adapter);
    bench.bus.clearTrace();
    readTwoFrom10(bus);
    ASSERT_EQ(bus.transcript(), "S A0 10 Sr A1 [FF+] [FF] P");
    const auto vcd = files.path() / "clock.vcd";
    writeVcd(vcd, bench.bus.trace(), kTail);

    const std::vector<LineChange> trace = readVcd(vcd);
    std::vector<Nanos> periods = sclPeriods(trace);
    ASSERT_GE(periods.size(), 30u);
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    const double median = static_cast<double>(periods[periods.size() / 2].count());
    const double wanted = 1e6 / GetParam().expectedKHz;
    EXPECT_NEAR(median, wanted, wanted * 0.10);

    const BusTimingReport timing = checkBusTiming(trace);
    EXPECT_THAT(timing.faults, IsEmpty());
    EXPECT_GE(timing.sclHighPhases, 30);
}

INSTANTIATE_TEST_SUITE_P(Parport, ClockRate,
                         ::testing::Values(ClockCase{30, 30}, ClockCase{100, 100}, ClockCase{400, 100},
                                           ClockCase{0, 30}),
                         [](const auto& info) { return "Requested" + std::to_string(info.param.requestedKHz); });

struct LateWrites {
    const char* name;
    Nanos extra;  // how late a late register write reaches its pins
    int every;    // every how many-th write is late
};

void PrintTo(const LateWrites& late, std::ostream* out)
{
    *out << late.name;
}

class LateEdges : public ::testing::TestWithParam<LateWrites> {
protected:
    ParportBench bench;
};

TEST_P(LateEdges, NoPhaseFallsUnderItsMinimumAndTheTranscriptHolds)
{
    // Writes that reach the pins late (a preempted thread, a slow ioctl) may
    // only make the phase after them longer.
    bench.eepromChip().memory()[0x10] = 0x5A;
    bench.eepromChip().memory()[0x11] = 0x3C;
    bench.port.setLateWrites(GetParam().extra, GetParam().every);
    ScriptedAdapter bus(&bench.adapter);
    bench.bus.clearTrace();

    readTwoFrom10(bus);
    readTwoFrom10(bus);

    EXPECT_EQ(bus.transcript(), "S A0 10 Sr A1 [5A+] [3C] P S A0 10 Sr A1 [5A+] [3C] P");
    const BusTimingReport timing = checkBusTiming(bench.bus.trace());
    EXPECT_THAT(timing.faults, IsEmpty());
    // Every clock was looked at: per read three bytes written and two read, nine
    // clocks each, and the clock before the repeated START.
    EXPECT_GE(timing.sclHighPhases, 2 * (5 * 9 + 1));
    EXPECT_EQ(timing.repeatedStarts, 2);
    EXPECT_EQ(timing.stops, 2);
    EXPECT_EQ(timing.busFreeTimes, 1);
}

INSTANTIATE_TEST_SUITE_P(Parport, LateEdges,
                         ::testing::Values(LateWrites{"NoneLate", {}, 1},
                                           LateWrites{"EveryWriteLate", std::chrono::microseconds(3), 1},
                                           LateWrites{"EverySecondWriteLate", std::chrono::microseconds(3), 2},
                                           LateWrites{"EveryThirdWriteLate", std::chrono::microseconds(3), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::parport::test

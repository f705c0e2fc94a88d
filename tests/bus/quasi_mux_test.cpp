#include "bus/sim/bus_mux.h"
#include "bus/sim/quasi_port.h"
#include "bus/sim/serial_eeprom.h"
#include "sim_bench.h"

#include <gtest/gtest.h>
#include <optional>

namespace tw::sim {
namespace {

using test::Bench;
using test::chipAt;

// ---- quasi-bidirectional ports ----

TEST(QuasiPort, PowersUpReleasedAndReadsTheLatchAndedWithTheOutsideLevels)
{
    Bench b({ { "PCF8574", 0x40 }, { "PCF8574A", 0x7C } });
    EXPECT_EQ(b.script("S 41 r P"), "S 41 [FF] P");
    EXPECT_EQ(b.script("S 40 5A P S 41 r P"), "S 40 5A P S 41 [5A] P");
    chipAt<QuasiExpander>(b, 0x40).port().setExternalPins(0, 0x0F); // the outside pulls P7..P4 low
    EXPECT_EQ(b.script("S 41 r P"), "S 41 [0A] P");
    // The PCF8574A answers at its own addresses only.
    EXPECT_EQ(b.script("S 7D r P"), "S 7D [FF] P");
    EXPECT_EQ(b.script("S 42 00 P"), "S 42* P");
}

TEST(QuasiPort, EachByteReadSamplesThePinsAtThatMoment)
{
    Bench b({ { "PCF8574", 0x4E } });
    QuasiPort& port = chipAt<QuasiExpander>(b, 0x4E).port();
    b.bus.onEvent = [&](const std::string& event) {
        if (event == "[FF+]")
            port.setExternalPins(0, 0xF3);
    };
    EXPECT_EQ(b.script("S 4F r+ r P"), "S 4F [FF+] [F3] P");
}

TEST(QuasiPort, TheSixteenBitPartTakesAndGivesP0ThenP1FromEveryAddress)
{
    Bench b({ { "PCF8575", 0x40 } });
    QuasiPort& port = chipAt<QuasiExpander>(b, 0x40).port();
    EXPECT_EQ(b.script("S 40 12 34 56 P"), "S 40 12 34 56 P");
    EXPECT_EQ(port.latch(0), 0x56); // the third byte is P0's again
    EXPECT_EQ(port.latch(1), 0x34);
    port.setExternalPins(1, 0xF0);
    EXPECT_EQ(b.script("S 41 r+ r+ r P"), "S 41 [56+] [30+] [56] P");
    EXPECT_EQ(b.script("S 40 AA P S 41 r P"), "S 40 AA P S 41 [AA] P"); // a new address starts at P0
}

// ---- multiplexers and switches ----

struct Gate {
    const char* name;
    const char* model;
    std::uint8_t control;
    std::optional<std::uint8_t> read; // what 0x4F gives after the STOP; nothing: not acknowledged
};

class MuxGating : public testing::TestWithParam<Gate> { };

// Every channel n carries a PCF8574 at 0x4E whose pins read F0 | n, so a read
// tells which channels are connected: two at once read as the AND of theirs.
TEST_P(MuxGating, TheControlByteConnectsItsChannelsAtTheStop)
{
    const Gate& g = GetParam();
    Bench b({ { g.model, 0xE0 } });
    char write[32];
    std::snprintf(write, sizeof write, "S E0 %02X P", g.control);
    EXPECT_EQ(b.script(write), write);
    if (g.read) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "S 4F [%02X] P", *g.read);
        EXPECT_EQ(b.script("S 4F r P"), expected);
    } else {
        EXPECT_EQ(b.script("S 4F r P"), "S 4F* P");
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, MuxGating,
    testing::Values(Gate { "Pca9540bNone", "PCA9540B", 0x00, std::nullopt },
        Gate { "Pca9540bChannel0", "PCA9540B", 0x04, 0xF0 }, Gate { "Pca9542aChannel1", "PCA9542A", 0x05, 0xF1 },
        Gate { "Pca9542aBit1SetConnectsNothing", "PCA9542A", 0x06, std::nullopt },
        Gate { "Pca9544aChannel2", "PCA9544A", 0x06, 0xF2 },
        Gate { "Pca9544aChannelBitsWithoutEnable", "PCA9544A", 0x03, std::nullopt },
        Gate { "Pca9543aBothChannelsWiredAnd", "PCA9543A", 0x03, 0xF0 },
        Gate { "Pca9545aChannels1And3WiredAnd", "PCA9545A", 0x0A, 0xF1 },
        Gate { "Pca9546aChannel3", "PCA9546A", 0x08, 0xF3 }, Gate { "Pca9548aChannel7", "PCA9548A", 0x80, 0xF7 },
        Gate { "Pca9549Channels6And5", "PCA9549", 0x60, 0xF4 },
        Gate { "Pca9546aUpperBitsConnectNothing", "PCA9546A", 0xF0, std::nullopt }),
    [](const testing::TestParamInfo<Gate>& info) { return std::string(info.param.name); });

TEST(Mux, ANewConnectionWaitsForTheStopAndARepeatedStartIsNotOne)
{
    Bench b({ { "PCA9544A", 0xE0 } });
    EXPECT_EQ(b.script("S E0 06 S 4F r P"), "S E0 06 Sr 4F* P");
    EXPECT_EQ(b.script("S 4F r P"), "S 4F [F2] P");
    // Channel 3 chosen while 2 is connected: 2 still answers until the STOP.
    EXPECT_EQ(b.script("S E0 07 S 4F r P"), "S E0 07 Sr 4F [F2] P");
    EXPECT_EQ(b.script("S 4F r P"), "S 4F [F3] P");
}

TEST(Mux, BytesWrittenBehindTheMuxReachOnlyTheConnectedChannels)
{
    Bench b({ { "PCA9545A", 0xE0 } });
    auto& mux = chipAt<BusMux>(b, 0xE0);
    auto latch = [&](int channel) { return dynamic_cast<QuasiExpander*>(mux.chipAt(channel, 0x4E))->port().latch(0); };
    EXPECT_EQ(b.script("S E0 05 P S 4E 3C P"), "S E0 05 P S 4E 3C P");
    EXPECT_EQ(latch(0), 0x3C);
    EXPECT_EQ(latch(1), 0xFF);
    EXPECT_EQ(latch(2), 0x3C);
    EXPECT_EQ(latch(3), 0xFF);
    EXPECT_EQ(b.script("S E0 02 P S 4F r P"), "S E0 02 P S 4F [F1] P");
}

TEST(Mux, TheStopReachesAChipBehindAConnectedChannel)
{
    Bench b({ { "PCA9548A", 0xE0 } });
    auto& mux = chipAt<BusMux>(b, 0xE0);
    mux.attach(5, 0xA0, std::make_unique<SerialEeprom>(0xA0, EepromGeometry { 256, 8, 1, 5000 }), "24C02");
    EXPECT_EQ(b.script("S A0 05 42 P"), "S A0* P");
    EXPECT_EQ(b.script("S E0 20 P S A0 05 42 P"), "S E0 20 P S A0 05 42 P");
    b.now += 5000; // the page is programmed by the STOP, then the write cycle runs out
    EXPECT_EQ(b.script("S A0 05 S A1 r P"), "S A0 05 Sr A1 [42] P");
}

TEST(Mux, TheRegisterReadsBackWithTheLiveInterruptInputs)
{
    Bench b({ { "PCA9544A", 0xE0 }, { "PCA9543A", 0xE4 }, { "PCA9546A", 0xE6 } });
    EXPECT_EQ(b.script("S E1 r P"), "S E1 [00] P"); // nothing connected at power-on
    EXPECT_EQ(b.script("S E0 FD P S E1 r P"), "S E0 FD P S E1 [05] P");
    chipAt<BusMux>(b, 0xE0).setInterruptInputs(0x09);
    EXPECT_EQ(b.script("S E1 r P"), "S E1 [95] P");
    chipAt<BusMux>(b, 0xE4).setInterruptInputs(0x0F); // two inputs only
    EXPECT_EQ(b.script("S E4 FF P S E5 r P"), "S E4 FF P S E5 [33] P");
    chipAt<BusMux>(b, 0xE6).setInterruptInputs(0x0F); // none at all
    EXPECT_EQ(b.script("S E6 0F P S E7 r P"), "S E6 0F P S E7 [0F] P");
}

TEST(Mux, TwoMuxesWithAChipAtOneAddressBehindThemAnswerAsOneOpenDrainBus)
{
    Bench b({ { "PCA9544A", 0xE0 }, { "PCA9542A", 0xE2 } });
    EXPECT_EQ(b.script("S E0 06 P S E2 05 P"), "S E0 06 P S E2 05 P");
    EXPECT_EQ(b.script("S 4F r P"), "S 4F [F0] P"); // F2 AND F1
    EXPECT_EQ(b.script("S E2 00 P S 4F r P"), "S E2 00 P S 4F [F2] P");
}

// ---- the windows' chips on the board ----

std::string modelAt(SimulatedAdapter& adapter, std::uint8_t address)
{
    const auto* entry = adapter.bus().entryAt(address);
    return entry ? entry->model : std::string();
}

TEST(MuxOnTheBoard, AChipBehindAChannelIsReachedOnlyThroughIt)
{
    Bench b({ { "PCA9554", 0x40 }, { "PCA9554", 0xE0 } });
    SimulatedAdapter& adapter = b.simulated;
    ASSERT_TRUE(adapter.plugInForWindow("PCF8574", 0x4E)); // before there is a multiplexer
    ASSERT_TRUE(adapter.plugInForWindow("PCA9544A", 0xE0));
    EXPECT_EQ(modelAt(adapter, 0xE0), "PCA9544A");
    // The window's PCF8574 at 0x4E went aside for the ones behind the channels.
    EXPECT_EQ(modelAt(adapter, 0x4E), "");
    EXPECT_EQ(b.script("S 4F r P"), "S 4F* P");
    EXPECT_FALSE(adapter.plugInForWindow("PCF8574", 0x4E));
    EXPECT_EQ(b.script("S 4F r P"), "S 4F* P");
    EXPECT_TRUE(adapter.plugInForWindow("PCF8574", 0x40)); // elsewhere windows plug in as before
    EXPECT_EQ(b.script("S E0 06 P S 4F r P"), "S E0 06 P S 4F [F2] P");
    // The default board's chip comes back with its window, the multiplexer goes
    // aside with its channel and comes back with it.
    ASSERT_TRUE(adapter.plugInForWindow("PCA9554", 0xE0));
    EXPECT_EQ(b.script("S 4F r P"), "S 4F* P");
    ASSERT_TRUE(adapter.plugInForWindow("PCA9544A", 0xE0));
    EXPECT_EQ(b.script("S 4F r P"), "S 4F [F2] P");
}

TEST(MuxOnTheBoard, AChipTheUserPlacedBesideTheChannelsStays)
{
    BoardDescription board = defaultBoard();
    board.chips = { { "PCF8574", 0x4E } };
    SimulatedAdapter adapter(board);
    EXPECT_TRUE(adapter.plugInForWindow("PCA9546A", 0xE0));
    EXPECT_EQ(modelAt(adapter, 0x4E), "PCF8574");
    EXPECT_EQ(occupiedAddresses("PCA9546A", 0xE0), std::vector<std::uint8_t> { 0xE0 });
}

} // namespace
} // namespace tw::sim

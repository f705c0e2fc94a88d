#pragma once
// A simulated board behind a scripted adapter, for tests of the chip models:
// the board's chips are given, time stands still unless a test moves `now`,
// and run() sends a little script and returns the transcript.
#include "bus/scripted_adapter.h"
#include <stdexcept>
#include "bus/sim/board.h"
#include "bus/sim/simulated_adapter.h"

#include <sstream>
#include <string>
#include <vector>

namespace tw::sim::test {

struct Bench {
    SimulatedAdapter simulated;
    std::int64_t now = 0;
    ScriptedAdapter bus { &simulated };

    explicit Bench(std::vector<ChipPlacement> chips)
    {
        BoardDescription board = defaultBoard();
        board.chips = std::move(chips);
        simulated.loadBoard(board);
        simulated.bus().setClock([this] { return now; });
        simulated.setPortBase(0x378);
    }

    // Bytes written before an optional read: START, each byte, and with a read
    // address a repeated START and `reads` bytes read (the last one NACKed).
    std::string run(std::initializer_list<int> writes, int reads = 0, int readAddress = -1)
    {
        bus.clearTranscript();
        (void)bus.I2CStart();
        for (int b : writes)
            if (bus.I2CPutByte(static_cast<std::uint8_t>(b)) != Ack)
                break;
        if (readAddress >= 0) {
            (void)bus.I2CStart();
            (void)bus.I2CPutByte(static_cast<std::uint8_t>(readAddress));
            std::uint8_t status = 0;
            for (int i = 0; i < reads; ++i)
                (void)bus.I2CGetByte(i == reads - 1 ? 1 : 0, status);
        }
        bus.I2CStop();
        return bus.transcript();
    }

    // A script in transcript words: "S" START (or repeated START), "P" STOP,
    // "E0" a byte written, "r+" a byte read with the master's ACK, "r" without.
    // After a byte that is not acknowledged the rest up to the next P is skipped.
    std::string script(const std::string& words)
    {
        bus.clearTranscript();
        std::istringstream in(words);
        std::string word;
        bool skipping = false;
        while (in >> word) {
            if (word == "P") {
                bus.I2CStop();
                skipping = false;
            } else if (skipping) {
                continue;
            } else if (word == "S") {
                (void)bus.I2CStart();
            } else if (word == "r" || word == "r+") {
                std::uint8_t status = 0;
                (void)bus.I2CGetByte(word == "r" ? 1 : 0, status);
            } else if (bus.I2CPutByte(static_cast<std::uint8_t>(std::stoi(word, nullptr, 16))) != Ack) {
                skipping = true;
            }
        }
        return bus.transcript();
    }
};

// The chip model of a given class at an address of the bench, or the test stops.
template <typename Chip> Chip& chipAt(Bench& b, std::uint8_t address)
{
    auto* chip = dynamic_cast<Chip*>(b.simulated.bus().chipAt(address));
    if (!chip)
        throw std::runtime_error("no such chip at that address");
    return *chip;
}

} // namespace tw::sim::test

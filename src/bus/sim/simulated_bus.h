#pragma once
// The virtual bus behind the simulated adapter: chip models attached at addresses,
// the lines that can be held stuck, and the clock every model shares.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bus/sim/open_drain.h"
#include "bus/sim/sim_chip.h"

namespace tw::sim {

class SimulatedBus {
public:
    SimulatedBus();

    void attach(std::uint8_t address, std::unique_ptr<SimChip> chip, std::string model = {});
    void detach(std::uint8_t address);
    // Takes the chip at an address off the bus and hands it over (null when none).
    [[nodiscard]] std::unique_ptr<SimChip> takeAt(std::uint8_t address);
    void clear();
    [[nodiscard]] SimChip* chipAt(std::uint8_t address) const;
    struct Entry {
        std::uint8_t address;
        std::unique_ptr<SimChip> chip;
        std::string model;
    };
    [[nodiscard]] const Entry* entryAt(std::uint8_t address) const;
    [[nodiscard]] const std::vector<Entry>& chips() const { return chips_; }

    // Replaces the real-time clock (microseconds), for tests that step time.
    void setClock(Clock clock);
    [[nodiscard]] std::int64_t nowMicros() const { return clock_(); }

    void setSdaStuck(bool stuck) { sdaStuck_ = stuck; }
    void setSclStuck(bool stuck) { sclStuck_ = stuck; }
    [[nodiscard]] bool sdaStuck() const { return sdaStuck_; }
    [[nodiscard]] bool sclStuck() const { return sclStuck_; }

    // Wire-level events, in master terms. start() returns false while a line is stuck.
    // Every chip that acknowledges an address takes part in what follows, as on
    // an open-drain bus: an acknowledge from any, a read that is their AND.
    bool start();
    void stop();
    bool put(std::uint8_t byte);  // true when acknowledged
    std::uint8_t get(bool masterAck);

private:
    enum class Phase { Idle, Address, Write, Read, Ignored };

    std::vector<Entry> chips_;
    Clock clock_;
    Phase phase_ = Phase::Idle;
    OpenDrainSelection selected_;
    bool sdaStuck_ = false;
    bool sclStuck_ = false;
};

}  // namespace tw::sim

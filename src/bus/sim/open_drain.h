#pragma once
// The chips that acknowledged the last address byte on one stretch of wire. SDA
// is open-drain: a byte is acknowledged when any of them pulls the ninth bit
// low, and a byte read is the AND of what they all drive (a 0 from one wins).
// The simulated bus and the channels behind a multiplexer share this.
#include "bus/sim/sim_chip.h"

#include <cstdint>
#include <vector>

namespace tw::sim {

class OpenDrainSelection {
public:
    // Offers the address byte to every chip (each must see it) and keeps those
    // that acknowledged; true when any did.
    template <typename Chips, typename ChipOf> bool address(const Chips& chips, std::uint8_t addressByte, ChipOf chipOf)
    {
        selected_.clear();
        for (const auto& entry : chips)
            if (SimChip* chip = chipOf(entry); chip->onAddress(addressByte))
                selected_.push_back(chip);
        return !selected_.empty();
    }
    // Every selected chip takes the byte; acknowledged when any of them does.
    bool write(std::uint8_t byte);
    // Wired-AND of the selected chips' bytes; 0xFF (the pull-ups) when none.
    std::uint8_t read();
    void masterAck(bool ack);

    void clear() { selected_.clear(); }
    void forget(const SimChip* chip);
    [[nodiscard]] bool empty() const { return selected_.empty(); }

private:
    std::vector<SimChip*> selected_;
};

} // namespace tw::sim

#pragma once
// The simulated board as data: which chip model sits at which address, and which
// parallel ports exist. A chip model is added by writing its class, one line in
// chipCatalog() and, when it belongs on the default board, one line in
// defaultBoard().
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bus/sim/sim_chip.h"

namespace tw::sim {

struct ChipPlacement {
    std::string model;     // a name from chipCatalog(), e.g. "24C02"
    std::uint8_t address;  // 8-bit write address
};

struct BoardDescription {
    std::vector<ChipPlacement> chips;
    // Base addresses of LPT1..LPT3 (0: absent) and where the adapter is plugged in.
    std::array<std::uint16_t, 3> lptBase{0x378, 0x278, 0};
    std::uint16_t adapterPort = 0x378;
    // A wire from the trigger output to the trigger input, so the input follows
    // the output (as on the default board).
    bool triggerLoopback = true;
};

struct ChipModel {
    std::string name;
    std::string summary;
    std::function<std::unique_ptr<SimChip>(std::uint8_t address)> make;
};

[[nodiscard]] const std::vector<ChipModel>& chipCatalog();
[[nodiscard]] const ChipModel* findChipModel(const std::string& name);
[[nodiscard]] BoardDescription defaultBoard();
// The write addresses a model answers at when placed at `address` (a 24C16 at
// 0xA0 answers at all of 0xA0 to 0xAE).
[[nodiscard]] std::vector<std::uint8_t> occupiedAddresses(const std::string& model, std::uint8_t address);

}  // namespace tw::sim

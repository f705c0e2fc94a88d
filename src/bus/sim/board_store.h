#pragma once
// Which chip model sits at which address of the simulated bus, as the user
// arranges it (Options ▸ Simulated Bus...) and keeps it in the settings. A
// serial EEPROM up to 2 KB answers at one address per 256-byte block, so a
// 24C16 takes all of 0xA0 to 0xAE: placements may not share an address.
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bus/sim/board.h"

namespace tw::sim {

class SimulatedAdapter;

// Two placements that answer at the same address.
struct Overlap {
    std::size_t first;
    std::size_t second;
    std::uint8_t address;
};
[[nodiscard]] std::optional<Overlap> findOverlap(const std::vector<ChipPlacement>& chips);
// "0xA2 is already taken by the 24C16 at 0xA0." for the message box.
[[nodiscard]] QString overlapText(const std::vector<ChipPlacement>& chips, const Overlap& overlap);

// The chips on the bus right now, in the order they were attached.
[[nodiscard]] std::vector<ChipPlacement> placementsOf(SimulatedAdapter& adapter);
// Makes the bus hold exactly these chips; a chip whose model and address stay
// keeps its contents.
void applyPlacements(SimulatedAdapter& adapter, const std::vector<ChipPlacement>& chips);

// Settings: group "SimulatedBus", key "Chips", entries "24C16@A0". Nothing
// stored means the default board.
// The stored entries as placements; an entry naming a model this version does
// not have, or no address up to FE, is passed over.
[[nodiscard]] std::vector<ChipPlacement> parsePlacements(const QStringList& entries);
[[nodiscard]] std::optional<std::vector<ChipPlacement>> storedPlacements();
void storePlacements(const std::vector<ChipPlacement>& chips);
// At start: the stored board, when there is one and it is sound.
void restoreStoredBoard(SimulatedAdapter& adapter);

}  // namespace tw::sim

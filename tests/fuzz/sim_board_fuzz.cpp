// The simulated board as the settings keep it ("24C16@A0", one entry a line),
// read back at start and, when sound, put on the simulated bus.
#include "bus/sim/board_store.h"
#include "bus/sim/simulated_adapter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList entries = tw::fuzz::Input(data, size).lines();
    const std::vector<tw::sim::ChipPlacement> chips = tw::sim::parsePlacements(entries);
    TW_FUZZ_CHECK(chips.size() <= static_cast<std::size_t>(entries.size()));
    for (const tw::sim::ChipPlacement& chip : chips)
        TW_FUZZ_CHECK(tw::sim::findChipModel(chip.model) && chip.address % 2 == 0);

    if (const auto overlap = tw::sim::findOverlap(chips)) {
        TW_FUZZ_CHECK(overlap->first < overlap->second && overlap->second < chips.size());
        (void)tw::sim::overlapText(chips, *overlap);
        return 0;
    }
    // A board is rebuilt whole from its description, so one adapter serves every run.
    static tw::sim::SimulatedAdapter adapter;
    tw::sim::BoardDescription board = adapter.board();
    board.chips = chips;
    adapter.loadBoard(board);
    TW_FUZZ_CHECK(tw::sim::placementsOf(adapter).size() == chips.size());
    // Every placed chip answers its address.
    for (const tw::sim::ChipPlacement& chip : chips) {
        if (adapter.I2CStart() == tw::Status::Ok)
            (void)adapter.I2CPutByte(chip.address);
        adapter.I2CStop();
    }
    return 0;
}

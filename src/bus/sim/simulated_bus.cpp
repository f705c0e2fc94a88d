/*
 * Keeps the chips in attach order and routes wire events. start and stop reach every chip. The
 * address byte goes through the OpenDrainSelection, which holds the chips that acknowledged, and
 * later writes and reads go to that selection. phase_ records whether the transaction writes,
 * reads, or was ignored. The clock defaults to steady_clock microseconds.
 */
#include "bus/sim/simulated_bus.h"

#include <chrono>

namespace tw::sim {

namespace {
std::int64_t steadyMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SimulatedBus::SimulatedBus() : clock_(steadyMicros) {}

void SimulatedBus::attach(std::uint8_t address, std::unique_ptr<SimChip> chip, std::string model)
{
    // The lambda reads clock_ through this bus on each call, so a later setClock also reaches
    // chips already attached.
    chip->setClock([this] { return clock_(); });
    chips_.push_back({address, std::move(chip), std::move(model)});
}

void SimulatedBus::detach(std::uint8_t address)
{
    // Every entry at the address is removed, not just the first, and each is dropped from the
    // selection before its chip is destroyed.
    std::erase_if(chips_, [&](const Entry& e) {
        if (e.address == address)
            selected_.forget(e.chip.get());
        return e.address == address;
    });
}

// Only the first matching chip is handed over; detach then destroys any other entry at that
// address.
std::unique_ptr<SimChip> SimulatedBus::takeAt(std::uint8_t address)
{
    std::unique_ptr<SimChip> taken;
    for (auto& e : chips_)
        if (e.address == address && !taken)
            taken = std::move(e.chip);
    if (taken)
        selected_.forget(taken.get());
    detach(address);
    return taken;
}

const SimulatedBus::Entry* SimulatedBus::entryAt(std::uint8_t address) const
{
    for (const auto& entry : chips_)
        if (entry.address == address)
            return &entry;
    return nullptr;
}

void SimulatedBus::clear()
{
    chips_.clear();
    selected_.clear();
    phase_ = Phase::Idle;
}

SimChip* SimulatedBus::chipAt(std::uint8_t address) const
{
    const Entry* entry = entryAt(address);
    return entry ? entry->chip.get() : nullptr;
}

void SimulatedBus::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

bool SimulatedBus::start()
{
    if (sdaStuck_ || sclStuck_)
        return false;
    // Chips hear the START before the selection is cleared, so a repeated START with a new address
    // picks a fresh set of chips.
    for (const auto& entry : chips_)
        entry.chip->onStart();
    selected_.clear();
    phase_ = Phase::Address;
    return true;
}

void SimulatedBus::stop()
{
    if (sdaStuck_ || sclStuck_)
        return;
    for (const auto& entry : chips_)
        entry.chip->onStop();
    selected_.clear();
    phase_ = Phase::Idle;
}

bool SimulatedBus::put(std::uint8_t byte)
{
    switch (phase_) {
    case Phase::Address:
        if (selected_.address(chips_, byte, [](const Entry& e) { return e.chip.get(); })) {
            // Bit 0 of the address byte picks the direction: 0xA1 leads to Read, 0xA0 to Write.
            phase_ = (byte & 1) ? Phase::Read : Phase::Write;
            return true;
        }
        // Nobody acknowledged, so every byte until the next START is refused.
        phase_ = Phase::Ignored;
        return false;
    case Phase::Write:
        return selected_.write(byte);
    default:
        // Nobody listens: the bus idles, a transaction nobody answered, or the
        // master writes while a slave should be driving the data.
        return false;
    }
}

std::uint8_t SimulatedBus::get(bool masterAck)
{
    if (phase_ != Phase::Read)
        return 0xFF;  // the pull-ups win when nobody drives SDA
    const std::uint8_t value = selected_.read();
    // The master's answer is passed on after the byte is taken, so chips learn whether another
    // read follows.
    selected_.masterAck(masterAck);
    return value;
}

}  // namespace tw::sim

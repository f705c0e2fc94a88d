/*
 * Maps the I2C adapter calls onto a SimulatedBus, but only while the port base equals the board's
 * adapter port, and manages how chips are arranged on that bus. loadBoard builds the bus from a
 * board description. plugIn places chips as the user arranges them. plugInForWindow shelves
 * movable chips that are in the way and brings back shelved ones with their contents. powerOn
 * remakes every chip from the catalog. Every chip made from a catalog model goes through make, so
 * the onChipMade_ hook sees each one. The trigger calls only record a level and a log entry, which
 * GetTriggerIn combines with the outside pull and the loopback wire.
 */
#include "bus/sim/simulated_adapter.h"

#include <algorithm>

namespace tw::sim {

namespace {

// Addresses of the chips reached through this chip's channels, taken from downstream(); empty for
// a chip that reports none, as the SimChip default does.
std::vector<std::uint8_t> behindAddresses(const SimChip& chip)
{
    std::vector<std::uint8_t> addresses;
    for (const SimChip::Downstream& d : chip.downstream())
        addresses.push_back(d.address);
    return addresses;
}

// True when any element of a also appears in b; an empty list on either side gives false.
bool intersects(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    return std::any_of(a.begin(), a.end(), [&b](std::uint8_t x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

}  // namespace

SimulatedAdapter::SimulatedAdapter(const BoardDescription& board)
{
    loadBoard(board);
}

// Clearing the shelf and the window record drops chips set aside earlier. A placement whose model
// the catalog does not know is skipped without notice.
void SimulatedAdapter::loadBoard(const BoardDescription& board)
{
    board_ = board;
    bus_.clear();
    shelf_.clear();
    pluggedByWindows_.clear();
    for (const auto& placement : board_.chips)
        if (const ChipModel* model = findChipModel(placement.model))
            bus_.attach(placement.address, make(*model, placement.address), model->name);
}

// The hook runs before the caller attaches the chip, so kept contents can be loaded into the fresh
// chip first.
std::unique_ptr<SimChip> SimulatedAdapter::make(const ChipModel& model, std::uint8_t address) const
{
    auto chip = model.make(address);
    if (onChipMade_)
        onChipMade_(model.name, address, *chip);
    return chip;
}

// onPowerOn_ runs while the old chips still exist, so it can save their contents. The (model,
// address) pairs are copied out first because detach and attach change the vector that chips()
// returns.
void SimulatedAdapter::powerOn()
{
    if (onPowerOn_)
        onPowerOn_();
    std::vector<std::pair<std::string, std::uint8_t>> onBus;
    for (const auto& entry : bus_.chips())
        onBus.emplace_back(entry.model, entry.address);
    // Each remade chip is appended to the end of the list, so a chip whose model is unknown keeps
    // its old state and ends up ahead of the remade ones.
    for (const auto& [model, address] : onBus)
        if (const ChipModel* found = findChipModel(model)) {
            bus_.detach(address);
            bus_.attach(address, make(*found, address), model);
        }
    for (Shelved& shelved : shelf_)
        if (const ChipModel* found = findChipModel(shelved.model))
            shelved.chip = make(*found, shelved.address);
}

void SimulatedAdapter::forEachChip(const ChipMade& visit) const
{
    for (const auto& entry : bus_.chips())
        visit(entry.model, entry.address, *entry.chip);
    for (const Shelved& shelved : shelf_)
        visit(shelved.model, shelved.address, *shelved.chip);
}

// Only the first entry at the address is compared, because entryAt returns the first match.
const ChipModel* SimulatedAdapter::toPlugIn(const std::string& model, std::uint8_t address, bool& there) const
{
    const auto* entry = bus_.entryAt(address);
    there = entry && entry->model == model;
    return findChipModel(model);
}

// Returns true without touching anything when the same model already answers there, so its state
// is kept, and false for a model the catalog lacks. A different model at the same address is
// excluded from the clash check because it is replaced below.
bool SimulatedAdapter::plugIn(const std::string& model, std::uint8_t address)
{
    bool there = false;
    const ChipModel* found = toPlugIn(model, address, there);
    if (!found || there)
        return found != nullptr;
    // A chip placed elsewhere that answers where the new one would (a 24C16 at
    // 0xA0 spans 0xA0 to 0xAE) stays: the user put it there.
    const auto wanted = occupiedAddresses(model, address);
    for (const auto& entry : bus_.chips())
        if (entry.address != address && intersects(occupiedAddresses(entry.model, entry.address), wanted))
            return false;
    bus_.detach(address);
    bus_.attach(address, make(*found, address), found->name);
    return true;
}

// Matches model and address exactly, so a default-board chip that the user put at another address
// does not count. defaultBoard() is called again on each check.
bool SimulatedAdapter::movable(const SimulatedBus::Entry& entry) const
{
    auto same = [&entry](const ChipPlacement& p) { return p.model == entry.model && p.address == entry.address; };
    const auto defaults = defaultBoard().chips;
    return std::any_of(defaults.begin(), defaults.end(), same)
        || std::any_of(pluggedByWindows_.begin(), pluggedByWindows_.end(), same);
}

// All checks run before anything moves, so every false return leaves the bus as it was.
bool SimulatedAdapter::plugInForWindow(const std::string& model, std::uint8_t address)
{
    bool there = false;
    const ChipModel* found = toPlugIn(model, address, there);
    if (!found || there)
        return found != nullptr;
    const auto wanted = occupiedAddresses(model, address);
    // A chip behind a multiplexer's channel answers there: the window reaches it
    // through the multiplexer rather than a twin beside it.
    for (const auto& entry : bus_.chips())
        if (intersects(behindAddresses(*entry.chip), wanted))
            return false;
    // A multiplexer sets aside what would answer beside the chips behind it.
    const auto behind = behindAddresses(*found->make(address));
    std::vector<std::uint8_t> inTheWay;
    for (const auto& entry : bus_.chips()) {
        const auto taken = occupiedAddresses(entry.model, entry.address);
        const bool own = intersects(taken, wanted);
        if (!own && !intersects(taken, behind))
            continue;
        // A chip that is not movable ends the attempt only when it clashes with the chip's own
        // addresses; if it only sits beside the multiplexer's downstream chips, it stays on the
        // bus.
        if (!movable(entry)) {
            if (own)
                return false;
            continue;
        }
        inTheWay.push_back(entry.address);
    }
    // Shelving happens after the scan because takeAt changes the list being scanned.
    for (std::uint8_t at : inTheWay) {
        const auto* entry = bus_.entryAt(at);
        // The model is copied before takeAt, since taking the chip removes the entry that this
        // pointer refers to.
        std::string shelvedModel = entry->model;
        shelf_.push_back({shelvedModel, at, bus_.takeAt(at)});
    }
    // A chip of this model shelved earlier at this address comes back with its contents; otherwise
    // a fresh one is made.
    auto back = std::find_if(shelf_.begin(), shelf_.end(),
                             [&](const Shelved& s) { return s.model == model && s.address == address; });
    if (back != shelf_.end()) {
        bus_.attach(address, std::move(back->chip), model);
        shelf_.erase(back);
    } else {
        bus_.attach(address, make(*found, address), found->name);
    }
    // Recorded once, so that movable later lets another window set this chip aside.
    if (std::none_of(pluggedByWindows_.begin(), pluggedByWindows_.end(),
                     [&](const ChipPlacement& p) { return p.model == model && p.address == address; }))
        pluggedByWindows_.push_back({model, address});
    return true;
}

// An adapter port of 0 in the board means the adapter is never connected.
bool SimulatedAdapter::connected() const
{
    return board_.adapterPort != 0 && PortBase() == board_.adapterPort;
}

StatusCode SimulatedAdapter::OpenPortDriver()
{
    return driverStatus_;
}

bool SimulatedAdapter::DetectAdapter(std::uint16_t portBase)
{
    return portBase != 0 && portBase == board_.adapterPort;
}

bool SimulatedAdapter::AdapterPresent()
{
    return connected();
}

// The check for both lines comes first so that both stuck gives SclSdaStuckLow rather than one of
// the single-line codes.
StatusCode SimulatedAdapter::I2CStart()
{
    if (!connected())
        return Status::HardwareNotDetected;
    if (bus_.sdaStuck() && bus_.sclStuck())
        return Status::SclSdaStuckLow;
    if (bus_.sdaStuck())
        return Status::SdaStuckLow;
    if (bus_.sclStuck())
        return Status::SclStuckLow;
    bus_.start();
    return Status::Ok;
}

void SimulatedAdapter::I2CStop()
{
    if (connected())
        bus_.stop();
}

// Ack when any selected chip acknowledged; Nack while disconnected.
std::uint8_t SimulatedAdapter::I2CPutByte(std::uint8_t byte)
{
    if (!connected())
        return Nack;
    return bus_.put(byte) ? Ack : Nack;
}

// ackStatus reflects the master's own choice and is set even when disconnected: a nonzero last
// gives Nack, and the bus is told masterAck = false. Returns 0xFF while disconnected.
std::uint8_t SimulatedAdapter::I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus)
{
    ackStatus = last ? Nack : Ack;
    if (!connected())
        return 0xFF;
    return bus_.get(last == 0);
}

void SimulatedAdapter::SetTriggerOut(std::uint8_t level)
{
    // Any nonzero level counts as high.
    triggerOut_ = level ? 1 : 0;
    triggerLog_.emplace_back(level ? "TH" : "TL");
}

// A pulse ends on the level opposite to the pulse, as the parallel-port adapter's do.
void SimulatedAdapter::PulseTriggerLow()
{
    triggerOut_ = 1;
    triggerLog_.emplace_back("PL");
}

void SimulatedAdapter::PulseTriggerHigh()
{
    triggerOut_ = 0;
    triggerLog_.emplace_back("PH");
}

std::uint8_t SimulatedAdapter::GetTriggerIn()
{
    // Returns 1 when the input is low. With the loopback wire, after PulseTriggerHigh leaves
    // triggerOut_ at 0, this returns 1 even with nothing outside pulling.
    const bool low = triggerInLow_ || (board_.triggerLoopback && triggerOut_ == 0);
    return low ? 1 : 0;
}

}  // namespace tw::sim

/*
 * Simulates I²C multiplexers and switches from a profile table. A mux answers at its own address
 * and holds a control byte. Chips on a channel are reachable only while that channel is connected.
 * Each channel starts with a PCF8574 at 0x4E, its upper pins high and its lower pins holding the
 * channel number. A written control byte takes effect at STOP, when connected_ is worked out
 * again; until then, bus events reach the chips connected at the START through behind_.
 */
#include "bus/sim/bus_mux.h"

#include "bus/sim/quasi_port.h"

namespace tw::sim {

const std::vector<MuxProfile>& muxProfiles()
{
    // Columns: name, summary, channel count, whether it is a multiplexer (one channel chosen by an
    // enable bit) rather than a switch, and the number of interrupt flags.
    static const std::vector<MuxProfile> profiles {
        { "PCA9540B", "2-channel I²C multiplexer", 2, true, 0 },
        { "PCA9542A", "2-channel I²C multiplexer with interrupt logic", 2, true, 2 },
        { "PCA9544A", "4-channel I²C multiplexer with interrupt logic", 4, true, 4 },
        { "PCA9543A", "2-channel I²C switch with interrupt logic", 2, false, 2 },
        { "PCA9545A", "4-channel I²C switch with interrupt logic", 4, false, 4 },
        { "PCA9546A", "4-channel I²C switch", 4, false, 0 },
        { "PCA9548A", "8-channel I²C switch", 8, false, 0 },
        { "PCA9549", "octal I²C bus switch", 8, false, 0 },
    };
    return profiles;
}

BusMux::BusMux(std::uint8_t address, const MuxProfile& profile)
    : address_(address & 0xFE)
    , profile_(profile)
    , channels_(static_cast<std::size_t>(profile.channels))
{
    for (int n = 0; n < profile_.channels; ++n) {
        auto expander = std::make_unique<QuasiExpander>(0x4E, 1, "PCF8574");
        // Channel 2's expander reads 0xF2, so a read shows which channel is connected.
        expander->port().setExternalPins(0, static_cast<std::uint8_t>(0xF0 | n));
        attach(n, 0x4E, std::move(expander), "PCF8574");
    }
}

BusMux::~BusMux() = default;

void BusMux::attach(int channel, std::uint8_t address, std::unique_ptr<SimChip> chip, std::string model)
{
    // Every downstream chip takes its time from the mux's nowMicros.
    chip->setClock([this] { return nowMicros(); });
    channels_.at(static_cast<std::size_t>(channel)).push_back({ address, std::move(chip), std::move(model) });
}

SimChip* BusMux::chipAt(int channel, std::uint8_t address) const
{
    for (const Entry& entry : channels_.at(static_cast<std::size_t>(channel)))
        if (entry.address == address)
            return entry.chip.get();
    return nullptr;
}

std::uint8_t BusMux::channelsOf(std::uint8_t control) const
{
    if (!profile_.multiplexer)
        return static_cast<std::uint8_t>(control & ((1 << profile_.channels) - 1));
    // On a multiplexer bit 2 enables and the low bits pick one channel: 0x06 on a 4-channel part
    // gives 1 << 2, channel 2.
    if ((control & 0x04) == 0)
        return 0;
    // The two-channel parts connect nothing while bit 1 is set.
    if (profile_.channels == 2)
        return (control & 0x02) ? 0 : static_cast<std::uint8_t>(1 << (control & 0x01));
    return static_cast<std::uint8_t>(1 << (control & 0x03));
}

std::uint8_t BusMux::control() const
{
    // A multiplexer reads back its low three bits, a switch only the bits of channels it has.
    // Interrupt flags sit from bit 4 up, masked to the profile's count, so a part with none shows
    // none.
    const std::uint8_t kept = profile_.multiplexer ? (control_ & 0x07) : channelsOf(control_);
    const std::uint8_t flags = static_cast<std::uint8_t>(interrupts_ & ((1 << profile_.interrupts) - 1));
    return static_cast<std::uint8_t>(kept | (flags << 4));
}

std::vector<SimChip*> BusMux::connectedChips() const
{
    std::vector<SimChip*> chips;
    for (std::size_t n = 0; n < channels_.size(); ++n)
        if (connected_ & (1 << n))
            for (const Entry& entry : channels_[n])
                chips.push_back(entry.chip.get());
    return chips;
}

void BusMux::onStart()
{
    self_ = false;
    behind_.clear();
    // Chips behind connected channels see each START too, so their state stays in step with the
    // host bus.
    for (SimChip* chip : connectedChips())
        chip->onStart();
}

void BusMux::onStop()
{
    for (SimChip* chip : connectedChips())
        chip->onStop();
    self_ = false;
    behind_.clear();
    // A control write changes the connections only here, so the transaction that wrote it still
    // reaches the old channels.
    connected_ = channelsOf(control_);
}

bool BusMux::onAddress(std::uint8_t addressByte)
{
    // The mux and the chips behind it are asked independently, so both may answer the same address
    // byte.
    self_ = (addressByte & 0xFE) == address_;
    const bool behind = behind_.address(connectedChips(), addressByte, [](SimChip* chip) { return chip; });
    return self_ || behind;
}

bool BusMux::onWrite(std::uint8_t byte)
{
    // The register keeps the last byte of a write.
    if (self_)
        control_ = byte;
    const bool behind = behind_.write(byte);
    return self_ || behind;
}

std::uint8_t BusMux::onRead()
{
    std::uint8_t value = behind_.read();
    // When the mux itself is addressed, its register is ANDed with whatever behind_ reads, as on a
    // wired bus.
    if (self_)
        value &= control();
    return value;
}

void BusMux::onMasterAck(bool ack)
{
    behind_.masterAck(ack);
}

std::string BusMux::describe() const
{
    return std::string(profile_.summary) + " (" + profile_.name + ")";
}

std::vector<SimChip::Downstream> BusMux::downstream() const
{
    std::vector<Downstream> list;
    // Every channel is listed, connected or not, channel by channel in attach order.
    for (std::size_t n = 0; n < channels_.size(); ++n)
        for (const Entry& entry : channels_[n])
            list.push_back({ static_cast<int>(n), entry.address, entry.model, entry.chip->describe() });
    return list;
}

} // namespace tw::sim

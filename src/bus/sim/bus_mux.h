#pragma once
// I²C multiplexers and switches (PCA9540B/42A/44A, PCA9543A/45A/46A/48A, PCA9549):
// one control register, 0 at power-on, that connects the upstream bus to
// downstream channels. A multiplexer connects one channel at a time (bit 2
// enables, the low bits choose); a switch has a bit per channel. What was
// written takes effect at the STOP, as on the real parts. Interrupt flags, on
// the parts that have them, are read from the channels' interrupt inputs in
// bits 4 and up.
//
// Each channel is a stretch of bus of its own with chips on it. While a channel
// is connected its chips see every START, address byte and STOP, and answer
// like chips on the main bus; several of them answering one address behave as
// open-drain outputs (an acknowledge from any, reads ANDed).
#include "bus/sim/open_drain.h"
#include "bus/sim/sim_chip.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tw::sim {

struct MuxProfile {
    const char* name; // "PCA9544A"
    const char* summary; // "4-channel I²C multiplexer with interrupt logic"
    int channels; // 2, 4 or 8
    bool multiplexer; // one channel at a time; else any combination
    int interrupts; // interrupt inputs, reported in bits 4 and up
};

[[nodiscard]] const std::vector<MuxProfile>& muxProfiles();

class BusMux : public SimChip {
public:
    // Comes with a PCF8574 at 0x4E on every channel n whose pins read 0xF0 | n,
    // so a read there tells which channel it came through.
    BusMux(std::uint8_t address, const MuxProfile& profile);
    ~BusMux() override;

    void onStart() override;
    void onStop() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    void onMasterAck(bool ack) override;
    std::string describe() const override;
    std::vector<Downstream> downstream() const override;

    // A chip on a channel (which takes it over).
    void attach(int channel, std::uint8_t address, std::unique_ptr<SimChip> chip, std::string model);
    [[nodiscard]] SimChip* chipAt(int channel, std::uint8_t address) const;
    // The channels' interrupt inputs: bit n set while channel n's line is low.
    void setInterruptInputs(std::uint8_t active) { interrupts_ = active; }
    // The register as the master reads it, interrupt flags included.
    [[nodiscard]] std::uint8_t control() const;
    // Bit n set while channel n is connected.
    [[nodiscard]] std::uint8_t connected() const { return connected_; }

private:
    struct Entry {
        std::uint8_t address;
        std::unique_ptr<SimChip> chip;
        std::string model;
    };
    [[nodiscard]] std::uint8_t channelsOf(std::uint8_t control) const;
    [[nodiscard]] std::vector<SimChip*> connectedChips() const;

    std::uint8_t address_;
    MuxProfile profile_;
    std::vector<std::vector<Entry>> channels_;
    std::uint8_t control_ = 0;
    std::uint8_t connected_ = 0;
    std::uint8_t interrupts_ = 0;
    bool self_ = false; // the master talks to the control register
    OpenDrainSelection behind_;
};

} // namespace tw::sim

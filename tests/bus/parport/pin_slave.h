#pragma once
// A slave on the pin-level bus: it finds START and STOP in the line levels,
// shifts bits in on the rising clock, drives its acknowledge and its data on the
// falling clock, and hands the decoded bytes to one of the byte-level chip
// models, so the same 24C02 answers here as on the simulated bus. It can stretch
// the clock after each acknowledge it gives.
#include <cstdint>
#include <memory>

#include "bus/sim/sim_chip.h"
#include "pin_bus.h"

namespace tw::parport::test {

class PinSlave final : public PinDevice {
public:
    PinSlave(PinBus& bus, std::unique_ptr<sim::SimChip> chip);

    // Holds SCL low this long after the clock of every acknowledge it sends.
    void setStretch(Nanos hold) { stretch_ = hold; }
    [[nodiscard]] sim::SimChip& chip() { return *chip_; }

    void onLines(LineLevels levels, Nanos now) override;
    void onTime(Nanos now) override;

private:
    enum class State {
        Idle,            // waiting for a START
        Receive,         // shifting in an address or data byte
        SendAck,         // pulling SDA low for the ninth clock
        Transmit,        // driving the bits of a byte being read
        AwaitMasterAck,  // the master's answer to the byte just sent
    };

    void onStart();
    void onStop();
    void onRisingClock(bool sda);
    void onFallingClock(Nanos now);
    void byteReceived();
    void loadByte();
    void driveSda(bool low) { bus_.pull(driver_, Line::Sda, low); }

    PinBus& bus_;
    PinBus::Driver driver_;
    std::unique_ptr<sim::SimChip> chip_;
    LineLevels seen_;
    State state_ = State::Idle;
    bool addressPhase_ = false;
    bool reading_ = false;
    int bits_ = 0;
    std::uint8_t shift_ = 0;
    bool masterAck_ = false;
    Nanos stretch_{};
    bool holdingScl_ = false;
    Nanos releaseAt_{};
};

}  // namespace tw::parport::test

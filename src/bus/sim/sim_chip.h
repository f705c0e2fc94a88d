#pragma once
// A chip model on the simulated bus. It sees the bus the way a real slave does:
// every START and STOP, the address byte, each byte written, each byte it drives
// and whether the master acknowledged it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw::sim {

// Microseconds of simulated time; the bus hands every chip the same clock.
using Clock = std::function<std::int64_t()>;

class SimChip {
public:
    virtual ~SimChip() = default;

    // Every chip sees every START and repeated START, addressed or not.
    virtual void onStart() {}
    // Every chip sees every STOP.
    virtual void onStop() {}
    // The address byte after a START (bit 0 set for a read). True to acknowledge,
    // which makes this chip the one the master talks to until the next START.
    [[nodiscard]] virtual bool onAddress(std::uint8_t addressByte) = 0;
    // A byte the master writes to this chip. True to acknowledge.
    [[nodiscard]] virtual bool onWrite(std::uint8_t byte) = 0;
    // The byte this chip drives when the master reads.
    [[nodiscard]] virtual std::uint8_t onRead() = 0;
    // The master's answer to the byte just read: true for ACK, false for NACK.
    virtual void onMasterAck(bool /*ack*/) {}

    // What the Simulated Bus dialog and the README show for this model.
    [[nodiscard]] virtual std::string describe() const = 0;

    // Chips behind this one on channels of their own (a multiplexer's), reached
    // through it while their channel is connected.
    struct Downstream {
        int channel;
        std::uint8_t address;
        std::string model;
        std::string description;
    };
    [[nodiscard]] virtual std::vector<Downstream> downstream() const { return {}; }

    // A chip made of parts hands the clock on to them.
    virtual void setClock(Clock clock) { clock_ = std::move(clock); }

protected:
    [[nodiscard]] std::int64_t nowMicros() const { return clock_ ? clock_() : 0; }

private:
    Clock clock_;
};

}  // namespace tw::sim

#pragma once
// An I²C master made of two open-drain lines and a clock: START, repeated START,
// STOP, bytes out and in with their acknowledge bits, clock stretching and bus
// recovery. It knows nothing of the port: the lines come through BusLines and the
// time through Timebase, so the same engine runs on a parallel port or in a test.
#include <cstdint>
#include <optional>

#include "bus/parport/bus_lines.h"
#include "bus/parport/timebase.h"
#include "bus/status_code.h"

namespace tw::parport {

inline constexpr int kMaxFrequencyKHz = 100;
inline constexpr int kDefaultFrequencyKHz = 30;

struct BusTiming {
    // How long the master waits for a slave to let SCL rise before it calls the
    // line stuck (the SMBus clock-low timeout; no I²C part stretches longer).
    Nanos stretchTimeout = std::chrono::milliseconds(25);
    // How often SCL is looked at while a slave holds it low.
    Nanos pollInterval = std::chrono::microseconds(1);
};

class BitBangMaster {
public:
    BitBangMaster(BusLines& lines, Timebase& time, BusTiming timing = {});

    // 0 (not chosen yet) means the default 30 kHz; anything above 100 kHz is 100 kHz.
    void setFrequencyKHz(int kHz);
    [[nodiscard]] int frequencyKHz() const { return frequencyKHz_; }
    [[nodiscard]] Nanos halfPeriod() const { return half_; }

    // START, or a repeated START inside a transaction. Ok, or the stuck-line code:
    // SclSdaStuckLow, SdaStuckLow, SclStuckLow, or AdapterNotFunctioning when the
    // port fails or the lines do not follow what the master drives.
    [[nodiscard]] StatusCode start();
    // STOP; after a line got stuck it only lets both lines go.
    void stop();
    // Ack or Nack; Nack as well when SCL got stuck during the byte.
    [[nodiscard]] std::uint8_t putByte(std::uint8_t byte);
    // ack: the master acknowledges the byte (more bytes follow).
    [[nodiscard]] std::uint8_t getByte(bool ack);

    [[nodiscard]] bool inTransaction() const { return inTransaction_; }

private:
    [[nodiscard]] StatusCode repeatedStart();
    [[nodiscard]] StatusCode freeStuckSda();
    [[nodiscard]] StatusCode failStart(StatusCode code);
    [[nodiscard]] StatusCode sclStuckCode();
    // One clock with SDA released (true) or pulled low; the SDA level sampled in
    // the middle of the high phase, or false when SCL never rose.
    [[nodiscard]] bool clockBit(bool sdaHigh, bool& sampled);
    // Writes SCL; the time the write returned, when the edge is surely on the pin.
    [[nodiscard]] Nanos driveScl(bool low);
    // When the phase begun by the edge written at `edge` may end: half a period
    // later, less the time the next edge's own write takes, and no sooner than
    // `minimum`.
    [[nodiscard]] Nanos phaseEnd(Nanos edge, Nanos minimum) const;
    // With SCL low: SDA changes a quarter period after SCL fell; returns when SCL
    // may rise.
    void setSdaWhileSclLow(bool high);
    [[nodiscard]] bool raiseScl();
    [[nodiscard]] bool awaitSclHigh(Nanos releasedAt);
    void lowerScl();
    void releaseBoth();
    [[nodiscard]] Nanos quarter() const { return half_ / 2; }

    BusLines& lines_;
    Timebase& time_;
    BusTiming timing_;
    int frequencyKHz_ = kDefaultFrequencyKHz;
    Nanos half_{};
    Nanos sclFell_{};
    Nanos sclRose_{};
    // The quickest SCL write so far: what a port write takes at least.
    std::optional<Nanos> fastestWrite_;
    bool inTransaction_ = false;
    bool sclStuck_ = false;
};

}  // namespace tw::parport

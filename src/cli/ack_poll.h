#pragma once
// Acknowledge polling: the wait after an EEPROM page write that asks the chip
// instead of sitting out the whole write time. A serial EEPROM does not
// acknowledge its address while it programs a page, so the wait sends START,
// the address and STOP until the address is acknowledged, and returns then; it
// gives up after the timeout (the next transaction then reports the refusal).
// It stands in for the fixed wait wherever a BusDelay is asked for one.
#include <cstdint>

#include "bus/bus_delay.h"
#include "bus/i2c_adapter.h"

namespace tw::cli {

class AckPollDelay : public BusDelay {
public:
    // Between two polls: about one address byte's time at 100 kHz.
    static constexpr std::int32_t kPollStepMicros = 100;

    // wait: the delay that sits out the time between polls.
    AckPollDelay(I2CAdapter& adapter, BusDelay& wait, std::uint8_t slave, std::int32_t timeoutMicros)
        : adapter_(adapter), wait_(wait), slave_(slave), timeoutMicros_(timeoutMicros)
    {
    }

    // Polls until the chip answers instead of the fixed time asked for; sits
    // that out only on an adapter that cannot send an address alone.
    void I2CDelay(std::int32_t micros) override;

    [[nodiscard]] int polls() const { return polls_; }
    [[nodiscard]] std::int64_t waitedMicros() const { return waitedMicros_; }
    // Some wait ended without the chip answering.
    [[nodiscard]] bool timedOut() const { return timedOut_; }

private:
    I2CAdapter& adapter_;
    BusDelay& wait_;
    std::uint8_t slave_;
    std::int32_t timeoutMicros_;
    int polls_ = 0;
    std::int64_t waitedMicros_ = 0;
    bool timedOut_ = false;
};

}  // namespace tw::cli

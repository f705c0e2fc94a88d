#pragma once
// I2CDelay: the busy wait used for write cycles and message delays. It processes
// no window messages. Windows reach it through their context, so tests can
// substitute a delay that only writes down what was asked.
#include <chrono>
#include <cstdint>
#include <functional>

namespace tw {

class BusDelay {
public:
    virtual ~BusDelay() = default;
    virtual void I2CDelay(std::int32_t micros) = 0;
};

// Spins on the monotonic high-resolution clock until more than the requested
// time has passed. A zero or negative request returns after the first clock
// reading that has moved past the start.
class SpinDelay : public BusDelay {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    SpinDelay();
    // For tests of the wait itself: a clock other than steady_clock.
    explicit SpinDelay(Clock clock) : clock_(std::move(clock)) {}
    void I2CDelay(std::int32_t micros) override;

private:
    Clock clock_;
};

}  // namespace tw

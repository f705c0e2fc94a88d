#pragma once
// I2CDelay: the wait used for write cycles and message delays. It processes no
// window messages. Windows reach it through their context, so tests can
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

// Waits until more than the requested time has passed on the monotonic
// high-resolution clock. A long wait sleeps through most of its time and spins
// only its last part (kSpinTail), since a sleep may wake a little late but a
// write-cycle wait must be neither short nor much longer: a 64 KB Write All
// waits thousands of times, and spinning all of it keeps a core busy for
// minutes. A zero or negative request returns after the first clock reading
// that has moved past the start.
class SpinDelay : public BusDelay {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    using Sleeper = std::function<void(std::chrono::nanoseconds)>;
    // The part of a wait that is spun: more than a sleep overruns by on a
    // loaded machine, most of the time.
    static constexpr std::chrono::microseconds kSpinTail{1000};

    SpinDelay();
    // For tests of the wait itself: a clock other than steady_clock and, when
    // given, a sleeper other than the thread's; without one the whole wait spins.
    explicit SpinDelay(Clock clock, Sleeper sleeper = {}) : clock_(std::move(clock)), sleep_(std::move(sleeper)) {}
    void I2CDelay(std::int32_t micros) override;

private:
    Clock clock_;
    Sleeper sleep_;
};

}  // namespace tw

#pragma once
// Where the bit-bang master gets its time from. The real one spins on the steady
// clock, because a half period of a 100 kHz clock is far shorter than any sleep
// the scheduler honours; tests hand in a simulated one so nothing waits for real.
#include <chrono>

namespace tw::parport {

using Nanos = std::chrono::nanoseconds;

class Timebase {
public:
    virtual ~Timebase() = default;
    // Monotonic time since an arbitrary origin.
    [[nodiscard]] virtual Nanos now() = 0;
    // Returns once now() has reached the given time; returns at once if it has.
    virtual void waitUntil(Nanos time) = 0;
};

// Busy-waits on std::chrono::steady_clock.
class SteadyTimebase final : public Timebase {
public:
    [[nodiscard]] Nanos now() override;
    void waitUntil(Nanos time) override;
};

}  // namespace tw::parport

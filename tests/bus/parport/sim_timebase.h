#pragma once
// Simulated time for the bit-bang master: waiting moves the clock forward at once
// and tells whoever listens, so slaves can act on time (a stretched clock ends).
#include <cstdint>
#include <functional>

#include "bus/parport/timebase.h"

namespace tw::parport::test {

class SimTimebase final : public Timebase {
public:
    [[nodiscard]] Nanos now() override { return now_; }
    void waitUntil(Nanos time) override
    {
        if (time <= now_)
            return;
        now_ = time;
        if (onAdvance)
            onAdvance(now_);
    }
    void advance(Nanos span) { waitUntil(now_ + span); }
    [[nodiscard]] std::int64_t micros() const { return now_.count() / 1000; }

    std::function<void(Nanos now)> onAdvance;

private:
    Nanos now_{};
};

}  // namespace tw::parport::test

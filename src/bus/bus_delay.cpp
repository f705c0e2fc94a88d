#include "bus/bus_delay.h"

#include <thread>

namespace tw {

SpinDelay::SpinDelay()
    : clock_([] { return std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch()); }),
      sleep_([](std::chrono::nanoseconds time) { std::this_thread::sleep_for(time); })
{
}

void SpinDelay::I2CDelay(std::int32_t micros)
{
    const auto start = clock_();
    const auto target = start + std::chrono::microseconds(micros > 0 ? micros : 0);
    if (sleep_ && target - start > kSpinTail)
        sleep_(target - start - kSpinTail);
    // Strictly past the target: a wait never ends early, however coarse the clock.
    while (clock_() <= target) {
    }
}

}  // namespace tw

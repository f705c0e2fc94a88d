#include "bus/parport/timebase.h"

namespace tw::parport {

Nanos SteadyTimebase::now()
{
    return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyTimebase::waitUntil(Nanos time)
{
    // Spinning, not sleeping: a sleep of a few microseconds comes back tens of
    // microseconds late and would stretch every clock phase.
    while (now() < time) {
    }
}

}  // namespace tw::parport

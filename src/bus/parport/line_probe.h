#pragma once
// Tells whether an adapter sits on the port by driving each bus line and reading
// it back through the adapter's input path. A missing adapter reads whatever the
// port's open inputs float to; a stuck line still reads low when pulled low.
#include "bus/parport/bus_lines.h"
#include "bus/parport/timebase.h"

namespace tw::parport {

struct LineProbe {
    bool sclAnswers = false;  // reads low while the master pulls it low
    bool sclFollows = false;  // and high while released
    bool sdaAnswers = false;
    bool sdaFollows = false;

    // Both lines answer and at least one also follows: with one line held low by
    // a slave the adapter is still there. Both lines held low cannot be told from
    // a port whose inputs float low, so that case reads as no adapter.
    [[nodiscard]] bool adapterPresent() const { return sclAnswers && sdaAnswers && (sclFollows || sdaFollows); }
};

// Time a line gets to settle before it is read: a bus line rises through its
// pull-up in at most 1 µs in standard mode.
inline constexpr Nanos kProbeSettle = std::chrono::microseconds(5);

// SDA is toggled only while SCL is low, so slaves see one lone clock pulse and
// no START or STOP. Both lines are released afterwards.
[[nodiscard]] LineProbe probeLines(BusLines& lines, Timebase& time);

}  // namespace tw::parport

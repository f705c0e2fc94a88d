/*
 * Releases both lines and notes their idle levels, then pulls SCL and SDA low in turn and releases
 * SDA before SCL, reading each line after a settle wait. A port fault at any step turns the whole
 * result into all-false.
 */
#include "bus/parport/line_probe.h"

namespace tw::parport {

namespace {
bool settleAndRead(BusLines& lines, Timebase& time, Line line)
{
    time.waitUntil(time.now() + kProbeSettle);
    return lines.isHigh(line);
}
}  // namespace

LineProbe probeLines(BusLines& lines, Timebase& time)
{
    LineProbe probe;
    lines.clearFault();
    lines.pullLow(Line::Sda, false);
    lines.pullLow(Line::Scl, false);
    const bool sclIdleHigh = settleAndRead(lines, time, Line::Scl);
    // No second wait is needed here, since both lines were released together and have already
    // settled.
    const bool sdaIdleHigh = lines.isHigh(Line::Sda);

    lines.pullLow(Line::Scl, true);
    probe.sclAnswers = !settleAndRead(lines, time, Line::Scl);
    lines.pullLow(Line::Sda, true);
    probe.sdaAnswers = !settleAndRead(lines, time, Line::Sda);
    lines.pullLow(Line::Sda, false);
    // A line follows only if it read high at idle too; when it did not, the short-circuit skips
    // the read and its settle wait.
    probe.sdaFollows = sdaIdleHigh && settleAndRead(lines, time, Line::Sda);
    lines.pullLow(Line::Scl, false);
    probe.sclFollows = sclIdleHigh && settleAndRead(lines, time, Line::Scl);

    if (lines.faulted())
        return {};
    return probe;
}

}  // namespace tw::parport

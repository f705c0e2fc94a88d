#pragma once
// The bus waveform as a Value Change Dump with SCL and SDA, time in nanoseconds
// of simulated time, for sigrok-cli and any logic-analyser viewer; and the way
// back from such a file to the level changes.
#include <filesystem>
#include <vector>

#include "pin_bus.h"

namespace tw::parport::test {

// trace starts with the levels at its first time stamp; the file ends `tail`
// after the last change so a decoder sees the final STOP settle.
void writeVcd(const std::filesystem::path& file, const std::vector<LineChange>& trace, Nanos tail);
[[nodiscard]] std::vector<LineChange> readVcd(const std::filesystem::path& file);

// Rising SCL edge to rising SCL edge, every period in the trace.
[[nodiscard]] std::vector<Nanos> sclPeriods(const std::vector<LineChange>& trace);

}  // namespace tw::parport::test

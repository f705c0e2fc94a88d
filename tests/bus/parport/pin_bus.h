#pragma once
// Two open-drain wires with pull-ups: a line is low while anyone pulls it low
// (wired AND). Every level change is written down with its simulated time and
// handed to the devices hanging on the bus, which decode the bus themselves.
#include <array>
#include <vector>

#include "bus/parport/bus_lines.h"
#include "sim_timebase.h"

namespace tw::parport::test {

struct LineLevels {
    bool scl = true;
    bool sda = true;
    bool operator==(const LineLevels&) const = default;
};

struct LineChange {
    Nanos time;
    LineLevels levels;
};

class PinDevice {
public:
    virtual ~PinDevice() = default;
    // After every change of a level; a device may pull lines from here.
    virtual void onLines(LineLevels levels, Nanos now) = 0;
    // Simulated time moved on.
    virtual void onTime(Nanos /*now*/) {}
};

class PinBus {
public:
    using Driver = std::size_t;

    explicit PinBus(SimTimebase& time);

    // A new party that can pull the lines: the master, a slave, a fault.
    [[nodiscard]] Driver addDriver();
    void pull(Driver driver, Line line, bool low);
    void attach(PinDevice& device) { devices_.push_back(&device); }
    void timePassed(Nanos now);

    [[nodiscard]] LineLevels levels() const { return levels_; }
    // The first entry is the state when the trace was cleared.
    [[nodiscard]] const std::vector<LineChange>& trace() const { return trace_; }
    void clearTrace();

private:
    void settle();

    SimTimebase& time_;
    std::vector<std::array<bool, 2>> pulls_;  // [driver][line]: pulling low
    std::vector<PinDevice*> devices_;
    LineLevels levels_;
    std::vector<LineChange> trace_;
    bool settling_ = false;
    bool again_ = false;
};

}  // namespace tw::parport::test

#include "pin_bus.h"

namespace tw::parport::test {

PinBus::PinBus(SimTimebase& time) : time_(time)
{
    clearTrace();
}

PinBus::Driver PinBus::addDriver()
{
    pulls_.push_back({false, false});
    return pulls_.size() - 1;
}

void PinBus::pull(Driver driver, Line line, bool low)
{
    pulls_.at(driver)[line == Line::Scl ? 0 : 1] = low;
    settle();
}

void PinBus::timePassed(Nanos now)
{
    for (PinDevice* device : devices_)
        device->onTime(now);
}

void PinBus::clearTrace()
{
    trace_.assign(1, {time_.now(), levels_});
}

void PinBus::settle()
{
    // A device that answers an edge by pulling a line lands here again; the
    // outer call then hands the new levels to everyone, so each device sees
    // the changes one after the other.
    if (settling_) {
        again_ = true;
        return;
    }
    settling_ = true;
    do {
        again_ = false;
        LineLevels next;
        for (const auto& pull : pulls_) {
            next.scl = next.scl && !pull[0];
            next.sda = next.sda && !pull[1];
        }
        if (next == levels_)
            continue;
        levels_ = next;
        trace_.push_back({time_.now(), next});
        for (PinDevice* device : devices_)
            device->onLines(next, time_.now());
    } while (again_);
    settling_ = false;
}

}  // namespace tw::parport::test

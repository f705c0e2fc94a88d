/*
 * Forwards each bus phase to the chips kept by the last address call, combining their answers the
 * way an open-drain line does.
 */
#include "bus/sim/open_drain.h"

#include <algorithm>

namespace tw::sim {

bool OpenDrainSelection::write(std::uint8_t byte)
{
    bool acknowledged = false;
    for (SimChip* chip : selected_)
        acknowledged = chip->onWrite(byte) || acknowledged;
    return acknowledged;
}

std::uint8_t OpenDrainSelection::read()
{
    std::uint8_t value = 0xFF;
    for (SimChip* chip : selected_)
        value &= chip->onRead();
    return value;
}

void OpenDrainSelection::masterAck(bool ack)
{
    for (SimChip* chip : selected_)
        chip->onMasterAck(ack);
}

void OpenDrainSelection::forget(const SimChip* chip)
{
    std::erase(selected_, chip);
}

} // namespace tw::sim

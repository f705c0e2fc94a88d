/*
 * Looks up a DB-25 pin number in kPortPins by a linear scan.
 */
#include "bus/parport/port_pins.h"

namespace tw::parport {

const PortPin* findPortPin(int number)
{
    for (const PortPin& pin : kPortPins)
        if (pin.number == number)
            return &pin;
    return nullptr;
}

}  // namespace tw::parport

/*
 * Writes a BusEvent in the monitor's text notation, appending to a caller's string so that a whole
 * transcript can be built in one buffer.
 */
#include "bus/monitor/bus_event.h"

namespace tw {

std::string hexByte(std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Upper-case digits, high nibble first: 0x3C gives "3C".
    return {digits[value >> 4], digits[value & 0x0F]};
}

void appendEventText(std::string& text, const BusEvent& event)
{
    switch (event.kind) {
    case BusEvent::Kind::Start:
    case BusEvent::Kind::RepeatedStart:
        text += event.kind == BusEvent::Kind::Start ? "S" : "Sr";
        // Only a failed START shows its code: S(08).
        if (event.code != 0)
            text += "(" + hexByte(event.code) + ")";
        break;
    case BusEvent::Kind::Write:
        text += hexByte(event.value);
        if (!event.ack)
            text += '*';
        break;
    case BusEvent::Kind::Read:
        text += '[';
        text += hexByte(event.value);
        // A "+" marks a byte the master acknowledged, that is, any byte but the last.
        text += event.ack ? "+]" : "]";
        break;
    case BusEvent::Kind::Stop:
        text += 'P';
        break;
    }
}

std::string eventText(const BusEvent& event)
{
    std::string text;
    appendEventText(text, event);
    return text;
}

}  // namespace tw

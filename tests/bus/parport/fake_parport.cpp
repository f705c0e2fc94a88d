/*
 * Simulates the port's registers on the pin-level bus. Every write stores its register, advances
 * simulated time and re-derives the board's SCL and SDA pulls from the new pin levels. Every
 * status read builds its bits from the bus lines and the trigger input. Each access costs
 * accessTime_ and fails while failing_ is set, and writes can additionally be made late. Changes
 * of the trigger output pin are logged with their times for the tests to check.
 */
#include "fake_parport.h"

namespace tw::parport::test {

FakeParport::FakeParport(PinBus& bus, SimTimebase& time, BoardWiring wiring)
    : bus_(bus), time_(time), wiring_(wiring), driver_(bus.addDriver())
{
    // The trace is seeded with the starting level, so driveBoard always has a back() to compare
    // against.
    triggerTrace_.emplace_back(time_.now(), pinHigh(wiring_.triggerOut));
}

bool FakeParport::access()
{
    // Time passes even when the access is refused.
    time_.advance(accessTime_);
    return !failing_;
}

bool FakeParport::writeAccess()
{
    // writes_ counts every write. With lateEvery_ at 3, writes 3, 6, 9 and so on arrive lateBy_
    // late. lateEvery_ is a divisor here, so setLateWrites needs every ≥ 1.
    if (++writes_ % lateEvery_ == 0)
        time_.advance(lateBy_);
    return access();
}

bool FakeParport::pinHigh(int pin) const
{
    // Data pins 2 to 9 are bits 0 to 7, so pin 9 is bit 7.
    if (pin >= 2 && pin <= 9)
        return ((data_ >> (pin - 2)) & 1) != 0;
    switch (pin) {
    // With control_ at 0x04, pins 1, 14, 16 and 17 all read high, which is the idle state the
    // wiring test expects.
    case 1: return (control_ & 0x01) == 0;
    case 14: return (control_ & 0x02) == 0;
    case 16: return (control_ & 0x04) != 0;
    case 17: return (control_ & 0x08) == 0;
    default: return true;
    }
}

bool FakeParport::inputPin(int pin) const
{
    // With the board unplugged every input floats high, which the adapter then reads as released
    // lines.
    if (!connected_)
        return true;
    if (pin == wiring_.sclIn)
        return bus_.levels().scl;
    if (pin == wiring_.sdaIn)
        return bus_.levels().sda;
    if (pin == wiring_.triggerIn)
        return triggerIn_;
    return true;
}

void FakeParport::driveBoard()
{
    // A line is pulled low when the pin level equals the inverted flag. A plain driver pulls on a
    // low pin and an inverted one on a high pin. An unplugged board never pulls.
    const auto pulled = [this](BoardPin out) { return connected_ && pinHigh(out.pin) == out.inverted; };
    bus_.pull(driver_, Line::Scl, pulled(wiring_.sclOut));
    bus_.pull(driver_, Line::Sda, pulled(wiring_.sdaOut));
    const bool trigger = pinHigh(wiring_.triggerOut);
    // Only changes are appended, so repeated writes of the same level leave the trace alone.
    if (trigger != triggerTrace_.back().second)
        triggerTrace_.emplace_back(time_.now(), trigger);
}

bool FakeParport::writeData(std::uint8_t value)
{
    if (!writeAccess())
        return false;
    data_ = value;
    driveBoard();
    return true;
}

bool FakeParport::writeControl(std::uint8_t value)
{
    if (!writeAccess())
        return false;
    control_ = value;
    driveBoard();
    return true;
}

std::optional<std::uint8_t> FakeParport::readStatus()
{
    if (!access())
        return std::nullopt;
    // Bits 0..2 are not wired to any pin and read as ones on most ports.
    std::uint8_t status = 0x07;
    // On the D0/D1 board SCL comes in on pin 15, giving bit 0x08, and SDA on pin 13, giving 0x10.
    status |= inputPin(15) ? 0x08 : 0;
    status |= inputPin(13) ? 0x10 : 0;
    status |= inputPin(12) ? 0x20 : 0;
    status |= inputPin(10) ? 0x40 : 0;
    // A high pin 11 therefore reads as bit 0x80 clear.
    status |= inputPin(11) ? 0 : 0x80;  // Busy is inverted by the port
    return status;
}

void FakeParport::setBoardConnected(bool connected)
{
    connected_ = connected;
    // Re-driving at once makes unplugging release the lines immediately, without waiting for a
    // register write.
    driveBoard();
}

}  // namespace tw::parport::test

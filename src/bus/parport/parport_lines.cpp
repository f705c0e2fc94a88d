/*
 * Keeps the data and control output registers as latches in memory, so a pin change edits one bit
 * and writes its register only when the byte really changed, while status pins are read fresh on
 * every call. Mapping levels become register bits through the port-pin table. Any refused register
 * access sets a fault flag that stays set until clearFault.
 */
#include "bus/parport/parport_lines.h"

namespace tw::parport {

ParportLines::ParportLines(PortRegisters& port, const PinMapping& mapping) : port_(port), mapping_(mapping)
{
    // Each output pin starts high. The mapped outputs then get their released level, so an
    // inverting driver's pin latches low, such as pin 9 for D7/SelectIn's SDA.
    for (const PortPin& pin : kPortPins)
        (void)latchPin(pin.number, true);
    // A released line is a high pin, unless the adapter's driver inverts.
    (void)latchPin(mapping_.sclOut.pin, !mapping_.sclOut.inverted);
    (void)latchPin(mapping_.sdaOut.pin, !mapping_.sdaOut.inverted);
    (void)latchPin(mapping_.triggerOut.pin, !mapping_.triggerOut.inverted);
    flush(PortRegister::Data);
    flush(PortRegister::Control);
}

std::optional<PortRegister> ParportLines::latchPin(int number, bool high)
{
    const PortPin* pin = findPortPin(number);
    if (pin == nullptr || pin->reg == PortRegister::Status)
        return std::nullopt;
    std::uint8_t& latch = pin->reg == PortRegister::Data ? data_ : control_;
    const auto value = static_cast<std::uint8_t>((latch & ~(1u << pin->bit)) | registerBitFor(*pin, high));
    // An unchanged latch yields nothing, so setPin skips a redundant port write.
    if (value == latch)
        return std::nullopt;
    latch = value;
    return pin->reg;
}

void ParportLines::flush(PortRegister reg)
{
    // Only the low four control bits are written, so bits 4 and 5 stay clear whatever the latch
    // holds.
    const bool ok = reg == PortRegister::Data ? port_.writeData(data_)
                                              : port_.writeControl(control_ & kControlOutputBits);
    if (!ok)
        faulted_ = true;
}

void ParportLines::setPin(int number, bool high)
{
    if (const auto reg = latchPin(number, high))
        flush(*reg);
}

bool ParportLines::readPin(int number)
{
    const PortPin* pin = findPortPin(number);
    // An output pin or an unknown pin reads as high, just like a released line.
    if (pin == nullptr || pin->reg != PortRegister::Status)
        return true;
    const auto status = port_.readStatus();
    if (!status) {
        // A released line reads high: nobody acknowledges and reads give 0xFF.
        faulted_ = true;
        return true;
    }
    return pinHighIn(*pin, *status);
}

void ParportLines::pullLow(Line line, bool low)
{
    const OutputPin& out = line == Line::Scl ? mapping_.sclOut : mapping_.sdaOut;
    // low == inverted gives the pin level: a released non-inverted line is a high pin, and a
    // pulled inverted line is also a high pin.
    setPin(out.pin, low == out.inverted);
}

bool ParportLines::isHigh(Line line)
{
    const InputPin& in = line == Line::Scl ? mapping_.sclIn : mapping_.sdaIn;
    return readPin(in.pin) != in.inverted;
}

void ParportLines::setTriggerOut(bool high)
{
    setPin(mapping_.triggerOut.pin, high != mapping_.triggerOut.inverted);
}

bool ParportLines::triggerInHigh()
{
    return readPin(mapping_.triggerIn.pin) != mapping_.triggerIn.inverted;
}

}  // namespace tw::parport

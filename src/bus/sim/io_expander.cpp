#include "bus/sim/io_expander.h"

#include <cstdio>

namespace tw::sim {

const ExpanderProfile& pca9554Profile()
{
    static const ExpanderProfile p{"PCA9554", 1, 0xFF, 0x00, 0xFF};
    return p;
}

const ExpanderProfile& pca9556Profile()
{
    // The PCA9557 powers up with outputs low and the upper four inputs inverted.
    static const ExpanderProfile p{"PCA9556", 1, 0x00, 0xF0, 0xFF};
    return p;
}

const ExpanderProfile& pca9555Profile()
{
    static const ExpanderProfile p{"PCA9555", 2, 0xFF, 0x00, 0xFF};
    return p;
}

IoExpander::IoExpander(std::uint8_t address, const ExpanderProfile& profile)
    : address_(address & 0xFE), profile_(profile)
{
    for (int port = 0; port < profile_.ports; ++port) {
        regs_[static_cast<std::size_t>(Output * profile_.ports + port)] = profile_.outputReset;
        regs_[static_cast<std::size_t>(Polarity * profile_.ports + port)] = profile_.polarityReset;
        regs_[static_cast<std::size_t>(Config * profile_.ports + port)] = profile_.configReset;
    }
}

std::uint8_t IoExpander::inputPort(int port) const
{
    const std::uint8_t output = regs_[static_cast<std::size_t>(Output * profile_.ports + port)];
    const std::uint8_t polarity = regs_[static_cast<std::size_t>(Polarity * profile_.ports + port)];
    const std::uint8_t config = regs_[static_cast<std::size_t>(Config * profile_.ports + port)];
    // An output pin reads back the level it drives; an input pin reads the
    // outside level, inverted where the polarity register says so.
    const std::uint8_t pins = static_cast<std::uint8_t>((output & ~config) | (external_[static_cast<std::size_t>(port)] & config));
    return static_cast<std::uint8_t>(pins ^ (polarity & config));
}

std::uint8_t IoExpander::reg(int r) const
{
    return kindOf(r) == Input ? inputPort(portOf(r)) : regs_[static_cast<std::size_t>(r)];
}

bool IoExpander::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    pointerPhase_ = (addressByte & 1) == 0;
    return true;
}

void IoExpander::advance()
{
    // The 16-bit part moves to the other register of the pair; the 8-bit part stays.
    if (profile_.ports == 2)
        pointer_ ^= 1;
}

bool IoExpander::onWrite(std::uint8_t byte)
{
    const int count = 4 * profile_.ports;
    if (pointerPhase_) {
        pointerPhase_ = false;
        pointer_ = byte % count;
        return true;
    }
    if (kindOf(pointer_) != Input)
        regs_[static_cast<std::size_t>(pointer_)] = byte;
    advance();
    return true;
}

std::uint8_t IoExpander::onRead()
{
    const std::uint8_t value = reg(pointer_);
    advance();
    return value;
}

std::string IoExpander::describe() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%d-bit I/O expander (%s class)", 8 * profile_.ports, profile_.name);
    return text;
}

}  // namespace tw::sim

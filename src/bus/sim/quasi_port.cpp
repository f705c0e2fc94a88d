/*
 * Steps a shared port index through writes and reads, so a two-port part alternates P0, P1, P0 and
 * so on, while the expander resets that index at each address byte.
 */
#include "bus/sim/quasi_port.h"

namespace tw::sim {

int QuasiPort::advance()
{
    const int port = next_;
    next_ = (next_ + 1) % ports_;
    return port;
}

void QuasiPort::write(std::uint8_t byte)
{
    latch_[static_cast<std::size_t>(advance())] = byte;
}

std::uint8_t QuasiPort::read()
{
    // The latch is ANDed with the outside levels, so a pin written 0 reads 0 whatever is driven on
    // it.
    return pins(advance());
}

QuasiExpander::QuasiExpander(std::uint8_t address, int ports, std::string name)
    : address_(address & 0xFE)
    , name_(std::move(name))
    , port_(ports)
{
}

bool QuasiExpander::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    port_.restart();
    return true;
}

bool QuasiExpander::onWrite(std::uint8_t byte)
{
    port_.write(byte);
    return true;
}

std::string QuasiExpander::describe() const
{
    return "quasi-bidirectional " + std::to_string(8 * port_.ports()) + "-bit I/O port (" + name_ + ")";
}

} // namespace tw::sim

#include "bus/sim/pck2001.h"

namespace tw::sim {

Pck2001::Pck2001(std::uint8_t address, bool mobile)
    : address_(address & 0xFE)
    , mobile_(mobile)
{
    // Every output the part has is enabled at power-on.
    for (int i = 0; i < 3; ++i)
        bytes_[static_cast<std::size_t>(i)] = mask(i);
}

std::uint8_t Pck2001::mask(int byte) const
{
    static constexpr std::array<std::uint8_t, 3> full { 0xFF, 0xFF, 0xC0 };
    static constexpr std::array<std::uint8_t, 3> mobile { 0x0F, 0xF0, 0xC0 };
    return (mobile_ ? mobile : full)[static_cast<std::size_t>(byte)];
}

bool Pck2001::onAddress(std::uint8_t addressByte)
{
    // Write-only: the read address is not acknowledged.
    if (addressByte != address_)
        return false;
    step_ = 0;
    return true;
}

bool Pck2001::onWrite(std::uint8_t byte)
{
    const int step = step_++;
    if (step == 0)
        return true; // the command code; the bytes always start at byte 0
    if (step == 1) {
        count_ = byte;
        return true;
    }
    const int n = step - 2;
    if (n >= count_ || n >= static_cast<int>(bytes_.size()))
        return false;
    bytes_[static_cast<std::size_t>(n)] = byte & mask(n);
    return true;
}

std::string Pck2001::describe() const
{
    return mobile_ ? "clock buffer, 10 outputs (PCK2001M)" : "clock buffer, 18 outputs (PCK2001)";
}

} // namespace tw::sim

/*
 * Models the LED driver's write path through an instruction byte and its status read; the
 * power-reset flag is cleared only when a STOP ends a transaction that read it.
 */
#include "bus/sim/saa1064.h"

namespace tw::sim {

Saa1064::Saa1064(std::uint8_t address)
    : address_(address & 0xFE)
{
}

bool Saa1064::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    gotInstruction_ = false;
    return true;
}

bool Saa1064::onWrite(std::uint8_t byte)
{
    if (!gotInstruction_) {
        gotInstruction_ = true;
        sub_ = byte & 0x07;
        return true;
    }
    regs_[sub_] = byte;
    sub_ = static_cast<std::uint8_t>((sub_ + 1) & 0x07);
    return true;
}

std::uint8_t Saa1064::onRead()
{
    statusRead_ = true;
    // Every read gives the status byte, whatever sub-address was last chosen.
    return powerReset_ ? 0x80 : 0x00;
}

void Saa1064::onStop()
{
    // The flag goes once the read is complete.
    if (statusRead_)
        powerReset_ = false;
    statusRead_ = false;
}

std::string Saa1064::describe() const
{
    return "4-digit LED driver (SAA1064)";
}

} // namespace tw::sim

/*
 * Implements two chip models. In the PCF8570 RAM, the first byte after a write address sets the
 * word pointer, and every later read or write moves it on. The Pca9500 sends each transaction to
 * its port or to its inner SerialEeprom, depending on which address was acknowledged. It forwards
 * START, STOP, master acknowledges and the clock to the EEPROM.
 */
#include "bus/sim/static_ram.h"

#include <memory>

#include "bus/sim/serial_eeprom.h"

namespace tw::sim {

// Bit 0 is cleared so the stored address compares against either direction, and the memory starts
// at 0xFF in every byte.
StaticRam::StaticRam(std::uint8_t address) : address_(address & 0xFE)
{
    memory_.fill(0xFF);
}

bool StaticRam::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    // After a read address the pointer keeps its value, so a read continues where the last access
    // ended.
    pointerNext_ = (addressByte & 1) == 0;
    return true;
}

bool StaticRam::onWrite(std::uint8_t byte)
{
    if (pointerNext_) {
        pointer_ = byte;
        pointerNext_ = false;
    } else {
        memory_[pointer_++] = byte;  // wraps from 0xFF to 0x00
    }
    return true;
}

std::uint8_t StaticRam::onRead()
{
    // pointer_ is eight bits, so reading past 0xFF goes on at 0x00.
    return memory_[pointer_++];
}

Pca9500::Pca9500(std::uint8_t portAddress)
    : portAddress_(portAddress & 0xFE),
      eeprom_(std::make_unique<SerialEeprom>(static_cast<std::uint8_t>(portAddress_ + 0x80),
                                             EepromGeometry{256, 4, 1, 5000}))
{
}

Pca9500::~Pca9500() = default;

void Pca9500::onStart()
{
    target_ = Target::None;
    eeprom_->onStart();
}

void Pca9500::onStop()
{
    target_ = Target::None;
    eeprom_->onStop();
}

bool Pca9500::onAddress(std::uint8_t addressByte)
{
    // The port address is checked first; restart() runs on every port addressing.
    if ((addressByte & 0xFE) == portAddress_) {
        target_ = Target::Port;
        port_.restart();
        return true;
    }
    if (eeprom_->onAddress(addressByte)) {
        target_ = Target::Eeprom;
        return true;
    }
    return false;
}

bool Pca9500::onWrite(std::uint8_t byte)
{
    // Any target other than Eeprom goes to the port.
    if (target_ == Target::Eeprom)
        return eeprom_->onWrite(byte);
    // The port takes each byte as its output state; a 1 releases the pin.
    port_.write(byte);
    return true;
}

std::uint8_t Pca9500::onRead()
{
    if (target_ == Target::Eeprom)
        return eeprom_->onRead();
    return port_.read();
}

void Pca9500::setClock(Clock clock)
{
    // The bus sets only this outer chip's clock, so the EEPROM gets its own copy.
    SimChip::setClock(clock);
    eeprom_->setClock(std::move(clock));
}

void Pca9500::onMasterAck(bool ack)
{
    if (target_ == Target::Eeprom)
        eeprom_->onMasterAck(ack);
}

}  // namespace tw::sim

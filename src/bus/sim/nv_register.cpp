/*
 * Implements the bus side of the two non-volatile register models: NvDataLatch keeps a single
 * masked byte, while NvMuxRegisters tracks a pointer byte, a possibly pending command and the data
 * that follows. For the mux chip a write address resets the pointer state, the first byte written
 * becomes the pointer, and later bytes fill the EEPROM with wraparound. A START drops a pending
 * command, and onStop applies it only when no data byte was stored in that transaction.
 */
#include "bus/sim/nv_register.h"

#include <bit>

namespace tw::sim {

// Example: 5 bits give the mask 0x1F and 6 bits give 0x3F; the read/write bit is cleared so both
// directions match.
NvDataLatch::NvDataLatch(std::uint8_t address, int bits, std::string name)
    : address_(address & 0xFE)
    , mask_(static_cast<std::uint8_t>((1 << bits) - 1))
    , name_(std::move(name))
{
}

bool NvDataLatch::onAddress(std::uint8_t addressByte)
{
    return (addressByte & 0xFE) == address_;
}

bool NvDataLatch::onWrite(std::uint8_t byte)
{
    // The pins beyond the chip's width do not exist: they read 0.
    data_ = byte & mask_;
    return true;
}

std::string NvDataLatch::describe() const
{
    return "non-volatile " + std::to_string(std::popcount(mask_)) + "-bit data latch (" + name_ + ")";
}

NvMuxRegisters::NvMuxRegisters(std::uint8_t address, int registers, std::string name)
    : address_(address & 0xFE)
    , name_(std::move(name))
    , eeprom_(static_cast<std::size_t>(registers), kMask)
{
}

void NvMuxRegisters::onStart()
{
    // A repeated START after a lone 0xFF makes it the MUX_IN pointer rather
    // than a command; any START drops a command not yet taken.
    pendingCommand_ = false;
    addressed_ = false;
}

void NvMuxRegisters::onStop()
{
    // The command byte is applied only when it was the lone byte of the write; dataBytes_ is reset
    // by each write address.
    if (pendingCommand_ && dataBytes_ == 0)
        command_ = pending_;
    pendingCommand_ = false;
    addressed_ = false;
}

bool NvMuxRegisters::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    addressed_ = true;
    if (!(addressByte & 1)) {
        gotPointer_ = false;
        dataBytes_ = 0;
    }
    return true;
}

bool NvMuxRegisters::onWrite(std::uint8_t byte)
{
    if (!addressed_)
        return false;
    if (!gotPointer_) {
        gotPointer_ = true;
        pointer_ = byte;
        if (byte >= 0xF0) {
            pendingCommand_ = true;
            pending_ = byte;
        }
        return true;
    }
    if (pointer_ == kMuxInPointer || pointer_ >= eeprom_.size()) {
        // Neither MUX_IN nor a command takes data.
        pendingCommand_ = false;
        return false;
    }
    ++dataBytes_;
    eeprom_[pointer_] = byte & kMask;
    // Example with four registers: after a byte at pointer 3 the pointer wraps to 0.
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % eeprom_.size());
    return true;
}

std::uint8_t NvMuxRegisters::onRead()
{
    if (pointer_ == kMuxInPointer)
        return muxIn_;
    if (pointer_ >= eeprom_.size())
        return 0xFF;
    const std::uint8_t value = eeprom_[pointer_];
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % eeprom_.size());
    return value;
}

std::uint8_t NvMuxRegisters::muxOut() const
{
    const bool fromPins = (command_ & 0x01) ? muxSelect_ : (command_ & 0x02) != 0;
    if (fromPins)
        return muxIn_;
    // Example: command 0xF4 has bits 0 and 1 clear and bits 3..2 equal to 1, so MUX_OUT gives
    // register 1; on a two-register part the modulo maps registers 2 and 3 onto 0 and 1.
    return eeprom_[static_cast<std::size_t>((command_ >> 2) & 0x03) % eeprom_.size()];
}

std::string NvMuxRegisters::describe() const
{
    return std::to_string(eeprom_.size()) + " non-volatile 6-bit registers and MUX_IN (" + name_ + ")";
}

} // namespace tw::sim

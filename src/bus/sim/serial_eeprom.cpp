/*
 * Models a serial EEPROM that buffers the bytes of a page write and commits them at the STOP, then
 * ignores its address for the write-cycle time. The address byte sets read or write mode and, on
 * one-byte-address parts over 256 bytes, the high address bits. Later write bytes first set the
 * pointer and then queue data, while reads take bytes straight from memory.
 */
#include "bus/sim/serial_eeprom.h"

#include <cstdio>

namespace tw::sim {

SerialEeprom::SerialEeprom(std::uint8_t baseAddress, EepromGeometry geometry)
    : base_(baseAddress & 0xFE), geo_(geometry), memory_(static_cast<std::size_t>(geometry.sizeBytes), 0xFF)
{
}

std::uint8_t SerialEeprom::blockMask() const
{
    if (geo_.wordAddressBytes != 1 || geo_.sizeBytes <= 256)
        return 0;
    const int blocks = geo_.sizeBytes / 256;  // 2, 4 or 8 blocks
    // Example: a 2048-byte part has 8 blocks, so the mask is 0x0E, the three bits just above the
    // read/write bit.
    return static_cast<std::uint8_t>((blocks - 1) << 1);
}

bool SerialEeprom::busyWriting() const
{
    return nowMicros() < busyUntil_;
}

void SerialEeprom::onStart()
{
    // A START that interrupts a page write abandons it, as the real part does.
    pending_.clear();
    selected_ = false;
}

void SerialEeprom::onStop()
{
    if (selected_ && !reading_ && !pending_.empty())
        commitPage();
    pending_.clear();
    selected_ = false;
}

void SerialEeprom::commitPage()
{
    for (const auto& [address, value] : pending_)
        memory_[static_cast<std::size_t>(address)] = value;
    busyUntil_ = nowMicros() + geo_.writeCycleMicros;
}

bool SerialEeprom::onAddress(std::uint8_t addressByte)
{
    const std::uint8_t mask = blockMask();
    // The block bits are left out of the comparison, so one part answers a range of addresses.
    if ((addressByte & 0xFE & ~mask) != (base_ & ~mask))
        return false;
    // While a write cycle runs, the chip does not acknowledge its address.
    if (busyWriting())
        return false;
    selected_ = true;
    reading_ = (addressByte & 1) != 0;
    if (!reading_) {
        addressBytesSeen_ = 0;
        blockBits_ = static_cast<std::uint8_t>((addressByte & mask) >> 1);
    }
    return true;
}

bool SerialEeprom::onWrite(std::uint8_t byte)
{
    if (!selected_ || reading_)
        return false;
    if (addressBytesSeen_ < geo_.wordAddressBytes) {
        if (geo_.wordAddressBytes == 2 && addressBytesSeen_ == 0)
            pointer_ = byte << 8;
        else if (geo_.wordAddressBytes == 2)
            pointer_ |= byte;
        else
            pointer_ = (blockBits_ << 8) | byte;
        pointer_ %= geo_.sizeBytes;
        ++addressBytesSeen_;
        return true;
    }
    // Data: the low address bits count up inside the page and wrap to its start.
    const int pageStart = pointer_ - pointer_ % geo_.pageBytes;
    pending_.emplace_back(pointer_, byte);
    // Example with 16-byte pages: a byte at pointer 0x1F moves the pointer back to 0x10.
    pointer_ = pageStart + (pointer_ + 1) % geo_.pageBytes;
    return true;
}

std::uint8_t SerialEeprom::onRead()
{
    const std::uint8_t value = memory_[static_cast<std::size_t>(pointer_)];
    pointer_ = (pointer_ + 1) % geo_.sizeBytes;
    return value;
}

std::string SerialEeprom::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "serial EEPROM, %d bytes, %d-byte pages, %d-byte word address",
                  geo_.sizeBytes, geo_.pageBytes, geo_.wordAddressBytes);
    return text;
}

}  // namespace tw::sim

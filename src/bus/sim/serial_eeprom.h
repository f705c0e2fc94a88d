#pragma once
// A serial EEPROM of the 24Cxx family: word address pointer, page writes that wrap
// inside the page, sequential reads that wrap at the end of the memory, and no
// acknowledge of its address while a write cycle runs.
#include <cstdint>
#include <vector>

#include "bus/sim/sim_chip.h"

namespace tw::sim {

struct EepromGeometry {
    int sizeBytes = 256;
    int pageBytes = 8;
    int wordAddressBytes = 1;  // 1 for 16 B..2 KB, 2 from 4 KB up
    int writeCycleMicros = 5000;
};

class SerialEeprom : public SimChip {
public:
    // baseAddress is the 8-bit write address with the block bits clear.
    SerialEeprom(std::uint8_t baseAddress, EepromGeometry geometry);

    void onStart() override;
    void onStop() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;

    [[nodiscard]] const std::vector<std::uint8_t>& memory() const { return memory_; }
    std::vector<std::uint8_t>& memory() { return memory_; }
    [[nodiscard]] bool busyWriting() const;

private:
    // Bits of the slave address that select a 256-byte block of a small EEPROM
    // with a one-byte word address (a 2 KB part answers at eight addresses).
    [[nodiscard]] std::uint8_t blockMask() const;
    void commitPage();

    std::uint8_t base_;
    EepromGeometry geo_;
    std::vector<std::uint8_t> memory_;
    int pointer_ = 0;
    bool selected_ = false;
    bool reading_ = false;
    int addressBytesSeen_ = 0;
    std::uint8_t blockBits_ = 0;
    // Bytes of the page write in progress, committed only by a STOP.
    std::vector<std::pair<int, std::uint8_t>> pending_;
    std::int64_t busyUntil_ = 0;
};

}  // namespace tw::sim

#pragma once
// The PCK2001 and PCK2001M clock buffers: three output-enable bytes taken in
// one SMBus block write at 0xD2 (command code, byte count, the bytes); the chip
// cannot be read. An output whose bit is 0 is held low. The M part lacks
// BUF_OUT4 to BUF_OUT11, so their bits always stay 0.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>

namespace tw::sim {

class Pck2001 : public SimChip {
public:
    Pck2001(std::uint8_t address, bool mobile);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override { return 0xFF; }
    std::string describe() const override;

    [[nodiscard]] std::uint8_t enables(int byte) const { return bytes_.at(static_cast<std::size_t>(byte)); }
    // BUF_OUT0 to BUF_OUT17; the last two are bits 6 and 7 of byte 2.
    [[nodiscard]] bool outputEnabled(int output) const
    {
        const int bit = output < 16 ? output % 8 : output - 10;
        return (enables(output / 8) >> bit) & 1;
    }

private:
    // The outputs a part has, per byte.
    [[nodiscard]] std::uint8_t mask(int byte) const;

    std::uint8_t address_;
    bool mobile_;
    std::array<std::uint8_t, 3> bytes_;
    int step_ = 0; // 0 command code, 1 byte count, 2.. data
    int count_ = 0;
};

} // namespace tw::sim

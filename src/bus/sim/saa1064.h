#pragma once
// The SAA1064 four-digit LED driver: a control register and four digit
// registers behind an instruction byte (the sub-address) that moves on after
// every data byte and wraps from 7 to 0 (5 to 7 are not used). A read without
// an instruction byte gives the status byte, whose only bit is the power-reset
// flag (0x80): set at power-on, cleared once it has been read.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>

namespace tw::sim {

class Saa1064 : public SimChip {
public:
    explicit Saa1064(std::uint8_t address);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    void onStop() override;
    std::string describe() const override;

    // Sub-address 0 is the control register, 1 to 4 the digits.
    [[nodiscard]] std::uint8_t reg(int subAddress) const { return regs_.at(static_cast<std::size_t>(subAddress)); }
    [[nodiscard]] bool powerResetFlag() const { return powerReset_; }
    // A power failure: the flag is set again.
    void powerFail() { powerReset_ = true; }

private:
    std::uint8_t address_;
    std::array<std::uint8_t, 8> regs_ {};
    std::uint8_t sub_ = 0;
    bool gotInstruction_ = false;
    bool statusRead_ = false;
    bool powerReset_ = true;
};

} // namespace tw::sim

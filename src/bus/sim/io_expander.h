#pragma once
// I/O expanders with input, output, polarity inversion and configuration
// registers: the 8-bit PCA9534/PCA9538/PCA9554(A) and PCA9556/PCA9557 class
// (registers 0..3, the pointer stays where it was set) and the 16-bit
// PCA9535/PCA9539/PCA9555 class (registers 0..7 in pairs, the pointer toggles
// between the two registers of a pair after every byte).
#include <array>
#include <cstdint>

#include "bus/sim/sim_chip.h"

namespace tw::sim {

struct ExpanderProfile {
    const char* name;
    int ports;                 // 1 or 2
    std::uint8_t outputReset;  // per port
    std::uint8_t polarityReset;
    std::uint8_t configReset;
};

class IoExpander : public SimChip {
public:
    IoExpander(std::uint8_t address, const ExpanderProfile& profile);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    void onStart() override { pointerPhase_ = false; }
    std::string describe() const override;

    // The level the outside world drives on a port's pins (1 = high).
    void setExternalPins(int port, std::uint8_t levels) { external_.at(static_cast<std::size_t>(port)) = levels; }
    [[nodiscard]] std::uint8_t reg(int r) const;

private:
    enum Kind { Input = 0, Output = 1, Polarity = 2, Config = 3 };
    [[nodiscard]] int kindOf(int r) const { return r / profile_.ports; }
    [[nodiscard]] int portOf(int r) const { return r % profile_.ports; }
    [[nodiscard]] std::uint8_t inputPort(int port) const;
    void advance();

    std::uint8_t address_;
    ExpanderProfile profile_;
    std::array<std::uint8_t, 8> regs_{};
    std::array<std::uint8_t, 2> external_{0xFF, 0xFF};
    int pointer_ = 0;
    bool pointerPhase_ = false;  // the next written byte is the command byte
};

[[nodiscard]] const ExpanderProfile& pca9554Profile();
[[nodiscard]] const ExpanderProfile& pca9556Profile();
[[nodiscard]] const ExpanderProfile& pca9555Profile();

}  // namespace tw::sim

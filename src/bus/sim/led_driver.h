#pragma once
// The LED dimmers (PCA9530 to PCA9533) and blinkers (PCA9550 to PCA9553): a
// control byte whose low bits point at a register and whose bit 4 moves the
// pointer on after every byte, wrapping to register 0 after the last one. The
// input registers give the pin levels: an LED that is on pulls its pin low, an
// LED that is off leaves it high, and a blinking one follows its channel's
// count through the period in simulated time.
#include "bus/sim/sim_chip.h"
#include "devices/leds/led_registers.h"

#include <cstdint>
#include <vector>

namespace tw::sim {

class LedDriver : public SimChip {
public:
    LedDriver(std::uint8_t address, const LedChip& chip);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;

    // A register as the master would read it now (an input register included).
    [[nodiscard]] std::uint8_t reg(int number) const;
    [[nodiscard]] int pointer() const { return pointer_; }
    // Whether LED n's pin is low (the LED lit) at this moment.
    [[nodiscard]] bool pinLow(int led) const;

private:
    [[nodiscard]] bool channelLow(int channel) const;
    void advance();

    std::uint8_t address_;
    const LedChip& chip_;
    LedRegisterMap map_;
    std::vector<std::uint8_t> regs_;
    int pointer_ = 0;
    bool autoIncrement_ = false;
    bool controlNext_ = false;
};

}  // namespace tw::sim

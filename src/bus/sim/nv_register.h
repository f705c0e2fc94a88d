#pragma once
// The non-volatile register chips. The PCA8550 (5 bits, fixed at 0x9C) and the
// PCA9559 (6 bits) hold one byte written straight after the address and read
// straight after the read address. The PCA9560 (two registers) and PCA9561
// (four) keep 6-bit EEPROM registers behind a pointer that moves on after each
// byte and wraps to register 0 after the last; pointer 0xFF reads the MUX_IN
// pins. A byte from 0xF0 up sent alone chooses what drives MUX_OUT, and takes
// effect at the STOP. Writes to the EEPROM are stored at once (the model has no
// write-cycle busy time).
#include "bus/sim/sim_chip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::sim {

// PCA8550, PCA9559: one data byte, no pointer.
class NvDataLatch : public SimChip {
public:
    NvDataLatch(std::uint8_t address, int bits, std::string name);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override { return data_; }
    std::string describe() const override;

    [[nodiscard]] std::uint8_t data() const { return data_; }

private:
    std::uint8_t address_;
    std::uint8_t mask_;
    std::string name_;
    std::uint8_t data_ = 0;
};

// PCA9560, PCA9561: EEPROM registers, MUX_IN and the MUX_OUT source.
class NvMuxRegisters : public SimChip {
public:
    NvMuxRegisters(std::uint8_t address, int registers, std::string name);

    void onStart() override;
    void onStop() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;

    static constexpr std::uint8_t kMuxInPointer = 0xFF;

    [[nodiscard]] std::uint8_t eeprom(int n) const { return eeprom_.at(static_cast<std::size_t>(n)); }
    [[nodiscard]] int registers() const { return static_cast<int>(eeprom_.size()); }
    // What the outside drives on the MUX_IN pins, and the MUX_SELECT pin.
    void setMuxIn(std::uint8_t pins) { muxIn_ = pins & kMask; }
    void setMuxSelect(bool high) { muxSelect_ = high; }
    [[nodiscard]] std::uint8_t command() const { return command_; }
    // What MUX_OUT drives now: bits 3..2 of the command name the register,
    // bit 1 takes MUX_IN instead, bit 0 leaves the choice to the MUX_SELECT pin
    // (high: MUX_IN, low: the register).
    [[nodiscard]] std::uint8_t muxOut() const;

private:
    static constexpr std::uint8_t kMask = 0x3F;

    std::uint8_t address_;
    std::string name_;
    std::vector<std::uint8_t> eeprom_;
    std::uint8_t muxIn_ = kMask;
    bool muxSelect_ = false;
    std::uint8_t command_ = 0xF0;
    std::uint8_t pointer_ = 0;
    bool addressed_ = false;
    bool gotPointer_ = false;
    int dataBytes_ = 0;
    bool pendingCommand_ = false;
    std::uint8_t pending_ = 0;
};

} // namespace tw::sim

#pragma once
// A PCF8570 static RAM: 256 bytes behind a word address that counts up and wraps
// at the end; a write takes effect at once, with no write cycle.
#include <array>
#include <memory>

#include "bus/sim/quasi_port.h"
#include "bus/sim/sim_chip.h"

namespace tw::sim {

class StaticRam : public SimChip {
public:
    explicit StaticRam(std::uint8_t address);

    void onStart() override { pointerNext_ = false; }
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override { return "256-byte static RAM (PCF8570)"; }

    [[nodiscard]] std::array<std::uint8_t, 256>& memory() { return memory_; }

private:
    std::uint8_t address_;
    std::array<std::uint8_t, 256> memory_{};
    std::uint8_t pointer_ = 0;
    bool pointerNext_ = false;  // the next byte written is the word address
};

// A PCA9500/PCA9501: a quasi-bidirectional 8-bit port and a 256-byte EEPROM with
// 4-byte pages, two slave addresses. Placed at the port's address; the EEPROM
// answers 0x80 above it (0x30 and 0xB0, as the window starts).
class Pca9500 : public SimChip {
public:
    explicit Pca9500(std::uint8_t portAddress);
    ~Pca9500() override;

    void onStart() override;
    void onStop() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    void onMasterAck(bool ack) override;
    void setClock(Clock clock) override;
    std::string describe() const override { return "PCA9500/PCA9501: 8-bit port and 256-byte EEPROM"; }

    // What drives the port's pins from outside (1 = released, pulled up).
    void setExternalPins(std::uint8_t levels) { port_.setExternalPins(0, levels); }
    [[nodiscard]] std::uint8_t latch() const { return port_.latch(0); }
    [[nodiscard]] SimChip& eeprom() const { return *eeprom_; }

private:
    enum class Target { None, Port, Eeprom };
    std::uint8_t portAddress_;
    std::unique_ptr<SimChip> eeprom_;
    Target target_ = Target::None;
    QuasiPort port_;
};

}  // namespace tw::sim

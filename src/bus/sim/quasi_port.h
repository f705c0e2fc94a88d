#pragma once
// Quasi-bidirectional ports: no registers, a latch per port that powers up
// 0xFF (every pin released and pulled high). A written byte goes into the latch
// of a port; a pin reads high only while both its latch and the outside let it,
// and the pins are sampled at the moment each byte is read. The 16-bit part
// takes and gives its ports in turn, P0 first, in every transaction.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>
#include <string>

namespace tw::sim {

class QuasiPort {
public:
    explicit QuasiPort(int ports = 1)
        : ports_(ports)
    {
    }

    // A new transaction starts again at P0.
    void restart() { next_ = 0; }
    void write(std::uint8_t byte);
    [[nodiscard]] std::uint8_t read();

    [[nodiscard]] int ports() const { return ports_; }
    [[nodiscard]] std::uint8_t latch(int port) const { return latch_.at(static_cast<std::size_t>(port)); }
    [[nodiscard]] std::uint8_t pins(int port) const
    {
        return latch(port) & external_.at(static_cast<std::size_t>(port));
    }
    // What the outside drives on a port's pins: 1 leaves a pin to its pull-up.
    void setExternalPins(int port, std::uint8_t levels) { external_.at(static_cast<std::size_t>(port)) = levels; }

private:
    [[nodiscard]] int advance();

    int ports_;
    std::array<std::uint8_t, 2> latch_ { 0xFF, 0xFF };
    std::array<std::uint8_t, 2> external_ { 0xFF, 0xFF };
    int next_ = 0;
};

// The PCF8574/PCF8574A (one port) and PCF8575 (two ports): a quasi-bidirectional
// port and nothing else behind one slave address.
class QuasiExpander : public SimChip {
public:
    QuasiExpander(std::uint8_t address, int ports, std::string name);

    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override { return port_.read(); }
    std::string describe() const override;

    [[nodiscard]] QuasiPort& port() { return port_; }
    [[nodiscard]] const QuasiPort& port() const { return port_; }

private:
    std::uint8_t address_;
    std::string name_;
    QuasiPort port_;
};

} // namespace tw::sim

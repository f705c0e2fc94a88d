#pragma once
// The three registers of a PC parallel port as the program reaches them: data and
// control written, status read. The real one goes through Linux ppdev; tests hand
// in a register file of their own.
#include <cstdint>
#include <optional>

namespace tw::parport {

class PortRegisters {
public:
    virtual ~PortRegisters() = default;
    // False when the port driver refused the access.
    [[nodiscard]] virtual bool writeData(std::uint8_t value) = 0;
    [[nodiscard]] virtual bool writeControl(std::uint8_t value) = 0;
    [[nodiscard]] virtual std::optional<std::uint8_t> readStatus() = 0;
};

}  // namespace tw::parport

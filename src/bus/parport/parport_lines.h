#pragma once
// The bus lines and trigger lines of one adapter on one parallel port: a
// PinMapping turned into register accesses. Output registers are kept here, so
// changing one pin rewrites its register with every other pin as it was.
#include <cstdint>
#include <optional>

#include "bus/parport/bus_lines.h"
#include "bus/parport/pin_mapping.h"
#include "bus/parport/port_pins.h"
#include "bus/parport/port_registers.h"

namespace tw::parport {

class ParportLines final : public BusLines {
public:
    // Puts the port into the idle state: both bus lines released, the trigger
    // output high, every other output pin high.
    ParportLines(PortRegisters& port, const PinMapping& mapping);

    void pullLow(Line line, bool low) override;
    [[nodiscard]] bool isHigh(Line line) override;
    void setTriggerOut(bool high) override;
    [[nodiscard]] bool triggerInHigh() override;
    [[nodiscard]] bool faulted() const override { return faulted_; }
    void clearFault() override { faulted_ = false; }

    [[nodiscard]] const PinMapping& mapping() const { return mapping_; }

private:
    // Control bits 4 and 5 stay clear: no interrupts, data lines driven.
    static constexpr std::uint8_t kControlOutputBits = 0x0F;

    // Sets the pin's bit in its output latch; the register to write when it changed.
    [[nodiscard]] std::optional<PortRegister> latchPin(int pin, bool high);
    void setPin(int pin, bool high);
    [[nodiscard]] bool readPin(int pin);
    void flush(PortRegister reg);

    PortRegisters& port_;
    const PinMapping& mapping_;
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
    bool faulted_ = false;
};

}  // namespace tw::parport

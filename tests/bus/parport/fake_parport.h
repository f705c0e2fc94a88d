#pragma once
// A PC parallel port with an I²C adapter board plugged in, below the register
// interface: register writes become pin levels the way the port hardware does it
// (Strobe, AutoFeed and SelectIn inverted on the control side, Busy on the status
// side), and the board's open-collector drivers put those pins on the pin-level
// bus. Its inversions are written out here on purpose, apart from port_pins.h, so
// a wrong table there shows up as a dead bus.
#include <cstdint>
#include <utility>
#include <vector>

#include "bus/parport/port_registers.h"
#include "pin_bus.h"

namespace tw::parport::test {

struct BoardPin {
    int pin = 0;
    bool inverted = false;  // the board's driver inverts: a high pin pulls the line low
};

// How the adapter board is wired: which pin drives each line, which reads it.
struct BoardWiring {
    BoardPin sclOut;
    BoardPin sdaOut;
    int sclIn = 0;
    int sdaIn = 0;
    int triggerOut = 0;
    int triggerIn = 0;
};

inline constexpr BoardWiring kD0D1Board{{2, false}, {3, false}, 15, 13, 14, 11};
inline constexpr BoardWiring kD7SelectInBoard{{17, false}, {9, true}, 15, 11, 2, 10};

class FakeParport final : public PortRegisters {
public:
    FakeParport(PinBus& bus, SimTimebase& time, BoardWiring wiring);

    [[nodiscard]] bool writeData(std::uint8_t value) override;
    [[nodiscard]] bool writeControl(std::uint8_t value) override;
    [[nodiscard]] std::optional<std::uint8_t> readStatus() override;

    // Unplugged: the board's drivers let go and every input pin floats high.
    void setBoardConnected(bool connected);
    // The port driver refuses every access (a USB port that went away).
    void setFailing(bool failing) { failing_ = failing; }
    void setTriggerInPin(bool high) { triggerIn_ = high; }
    // Simulated time each register access takes; about 1 µs on an ISA port.
    void setAccessTime(Nanos time) { accessTime_ = time; }
    // Every `every`-th register write (1: each one) reaches its pins `extra` late,
    // as when the thread is preempted or the ioctl is slow.
    void setLateWrites(Nanos extra, int every)
    {
        lateBy_ = extra;
        lateEvery_ = every;
    }

    // Output pins as the port drives them (data and control pins).
    [[nodiscard]] bool pinHigh(int pin) const;
    [[nodiscard]] std::uint8_t controlRegister() const { return control_; }
    // Every level the trigger output pin took, with its time.
    [[nodiscard]] const std::vector<std::pair<Nanos, bool>>& triggerOutTrace() const { return triggerTrace_; }

private:
    [[nodiscard]] bool access();
    [[nodiscard]] bool writeAccess();
    void driveBoard();
    [[nodiscard]] bool inputPin(int pin) const;

    PinBus& bus_;
    SimTimebase& time_;
    BoardWiring wiring_;
    PinBus::Driver driver_;
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
    bool connected_ = true;
    bool failing_ = false;
    bool triggerIn_ = true;
    Nanos accessTime_ = std::chrono::microseconds(1);
    Nanos lateBy_{};
    int lateEvery_ = 1;
    int writes_ = 0;
    std::vector<std::pair<Nanos, bool>> triggerTrace_;
};

}  // namespace tw::parport::test

#pragma once
// The PCF8583 and PCF8593 clock/calendar chips, keeping time in 10 ms steps of
// simulated time, worked out when the chip is next spoken to. The first byte
// written after the address sets the word pointer, which moves on after every
// byte and wraps to register 0 after the last byte: the PCF8583 has its 16
// registers and 240 bytes of RAM, the PCF8593 the 16 registers only and answers
// at 0xA2 alone. In the event-counter mode a steady 100 Hz source on OSCI is
// counted, and a test can add events of its own.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tw::sim {

class Pcf8583 : public SimChip {
public:
    enum class Part { PCF8583, PCF8593 };
    Pcf8583(std::uint8_t address, Part part);

    void onStart() override { pointerNext_ = false; }
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;
    // Power-on is when the chip meets the bus's clock.
    void setClock(Clock clock) override;

    // A register or RAM byte as the master would read it now.
    [[nodiscard]] std::uint8_t reg(int number);
    [[nodiscard]] int pointer() const { return pointer_; }
    [[nodiscard]] int size() const { return static_cast<int>(memory_.size()); }
    // Pulses on OSCI besides the steady source, counted in the event-counter mode.
    void countEvents(int events);
    // Switches the steady 100 Hz source on OSCI on or off (on at power-on).
    void setEventSource(bool running) { eventSource_ = running; }

private:
    // Brings the counters up to the present.
    void catchUp();
    [[nodiscard]] bool armed() const;
    void tickHundredth();
    void carrySeconds();
    void carryMinutes();
    void carryHours();
    void carryDays();
    void countEvent();
    // The timer counts one unit of the chosen function.
    void timerCount(int function);
    void checkClockAlarm();
    [[nodiscard]] std::uint8_t& at(int number) { return memory_[static_cast<std::size_t>(number)]; }
    [[nodiscard]] std::uint8_t at(int number) const { return memory_[static_cast<std::size_t>(number)]; }
    [[nodiscard]] std::uint8_t readOut(int number) const;
    void store(int number, std::uint8_t byte);

    std::uint8_t address_;
    Part part_;
    std::vector<std::uint8_t> memory_;
    std::array<std::uint8_t, 8> held_{};  // the capture latches of hold-last-count
    std::int64_t counted_ = 0;            // simulated time counted up to, in microseconds
    int pointer_ = 0;
    bool pointerNext_ = false;
    bool eventSource_ = true;
};

}  // namespace tw::sim

#pragma once
// The NE1617 temperature monitor: separate command bytes for reading (0x00 to
// 0x08) and writing (0x09 to 0x0E) and the one-shot command 0x0F; a read without
// a command byte reads the register the last command chose. Internal and
// external temperatures drift with simulated time and are converted at the
// programmed rate, or once per one-shot in standby; BUSY is set while a
// conversion runs. The limit flags are latched and cleared by a read of the
// status byte unless the condition still holds. An open diode reads 127 °C and
// sets OPEN and the external high flag.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tw::sim {

class Ne1617 : public SimChip {
public:
    explicit Ne1617(std::uint8_t address);

    void onStart() override;
    void onStop() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;

    // Test hooks: temperatures every later conversion measures (nothing: drift),
    // and the remote diode taken off its pins.
    void setInternal(std::optional<int> celsius) { internal_ = celsius; }
    void setExternal(std::optional<int> celsius) { external_ = celsius; }
    void setDiodeOpen(bool open) { open_ = open; }

    // What a read of the command would give now.
    [[nodiscard]] std::uint8_t reg(std::uint8_t command);

    // A conversion takes this long; BUSY is set meanwhile.
    static constexpr std::int64_t kConversionMicros = 170'000;
    // The time between conversions at rate code 0..7 (16 s down to 125 ms).
    [[nodiscard]] static std::int64_t periodMicros(int rate) { return 16'000'000 >> rate; }

private:
    void catchUp();
    void convert(std::int64_t micros);
    [[nodiscard]] int drift(std::int64_t micros, double mean, double swing, double period) const;

    std::uint8_t address_;
    std::uint8_t command_ = 0;
    bool commandPhase_ = false;
    bool gotCommand_ = false;
    bool statusRead_ = false;
    std::array<std::uint8_t, 9> regs_{};  // by read command: RIT .. RELL
    std::optional<int> internal_, external_;
    bool open_ = false;
    std::int64_t nextConversion_ = 0;  // the next one due in running mode
    std::int64_t busyUntil_ = -1;
    std::int64_t lastConversion_ = 0;
};

}  // namespace tw::sim

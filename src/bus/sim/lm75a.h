#pragma once
// The LM75A temperature sensor and thermal watchdog: a pointer register that
// stays where it was last set (Temp 0, Conf 1, Thyst 2, Tos 3), reads that repeat
// the register's bytes (MSB, LSB, MSB, ...), and a conversion every 100 ms. The
// temperature drifts smoothly with simulated time, in 0.125 °C steps, and stands
// still in shut-down. The OS output follows the comparator or interrupt mode with
// its fault queue.
#include "bus/sim/sim_chip.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tw::sim {

class Lm75a : public SimChip {
public:
    explicit Lm75a(std::uint8_t address);

    void onStart() override;
    bool onAddress(std::uint8_t addressByte) override;
    bool onWrite(std::uint8_t byte) override;
    std::uint8_t onRead() override;
    std::string describe() const override;

    // Test hook: the temperature every later conversion measures, in °C;
    // nothing lets it drift again.
    void setTemperature(std::optional<double> celsius) { fixed_ = celsius; }

    [[nodiscard]] std::uint8_t pointer() const { return pointer_; }
    [[nodiscard]] std::uint8_t config() const { return config_; }
    [[nodiscard]] std::uint16_t thyst() const { return thyst_; }
    [[nodiscard]] std::uint16_t tos() const { return tos_; }
    // The Temp register after every conversion due by now.
    [[nodiscard]] std::uint16_t temp();
    // Whether OS is asserted, and the level of the pin (polarity applied).
    [[nodiscard]] bool osActive();
    [[nodiscard]] bool osPinHigh() { return osActive() == ((config_ & 0x04) != 0); }

    static constexpr std::int64_t kConversionMicros = 100'000;

private:
    [[nodiscard]] double measured(std::int64_t micros) const;
    void catchUp();
    void convert(std::int64_t micros);
    [[nodiscard]] std::uint16_t reg(int r);

    std::uint8_t address_;
    std::uint8_t pointer_ = 0;
    std::uint8_t config_ = 0x00;
    std::uint16_t thyst_ = 0x4B00;  // 75 °C
    std::uint16_t tos_ = 0x5000;    // 80 °C
    std::uint16_t temp_ = 0;
    std::optional<double> fixed_;
    bool pointerPhase_ = false;
    bool readPhase_ = false;
    int byteIndex_ = 0;
    std::int64_t nextConversion_ = 0;
    // OS: asserted, and in interrupt mode which crossing is looked for next.
    bool os_ = false;
    bool waitingForHot_ = true;
    int faults_ = 0;
};

}  // namespace tw::sim

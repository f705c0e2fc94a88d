#pragma once
// The real adapter: an I²C master bit-banged on a PC parallel port through Linux
// ppdev, with the adapter's wiring chosen by name from pin_mapping.h.
//
// OpenPortDriver opens and claims every /dev/parportN; PortBase picks one of them
// by its I/O base address, looked up in the kernel's parallel-port table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bus/i2c_adapter.h"
#include "bus/parport/bit_bang_master.h"
#include "bus/parport/parport_lines.h"
#include "bus/parport/parport_system.h"
#include "bus/parport/pin_mapping.h"
#include "bus/parport/timebase.h"

namespace tw::parport {

// Width of the pulses PulseTriggerLow and PulseTriggerHigh put on the trigger
// output: long enough for a scope or a 1 MS/s logic analyser to catch, short
// beside one byte at 100 kHz (90 µs).
inline constexpr Nanos kTriggerPulseWidth = std::chrono::microseconds(10);

class ParportAdapter final : public I2CAdapter {
public:
    explicit ParportAdapter(ParportSystem system = {}, std::shared_ptr<Timebase> time = {}, BusTiming timing = {});
    ~ParportAdapter() override;
    ParportAdapter(const ParportAdapter&) = delete;
    ParportAdapter& operator=(const ParportAdapter&) = delete;

    // Chooses the adapter wiring by its name; false, and nothing changes, for a
    // name no mapping has.
    [[nodiscard]] bool selectPinMapping(std::string_view name);
    [[nodiscard]] const PinMapping& pinMapping() const { return *mapping_; }

    // 112 when there is no /dev/parportN at all, 114 when none of them can be
    // opened and claimed (permissions, or another driver holds the port), 0
    // otherwise. A port another driver holds is reported, never waited for.
    [[nodiscard]] StatusCode OpenPortDriver() override;
    // After 114: for each port, what holds it or why it did not open, with the fix
    // ("parport0 held by lp (sudo rmmod lp)"), joined by "; ".
    [[nodiscard]] std::string lastErrorDetail() const override { return lastErrorDetail_; }
    [[nodiscard]] bool DetectAdapter(std::uint16_t portBase) override;
    [[nodiscard]] bool AdapterPresent() override;
    // 255 when PortBase is no opened port or no adapter answers on it.
    [[nodiscard]] StatusCode I2CStart() override;
    void I2CStop() override;
    [[nodiscard]] std::uint8_t I2CPutByte(std::uint8_t byte) override;
    [[nodiscard]] std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) override;
    void SetTriggerOut(std::uint8_t level) override;
    // The output goes low for kTriggerPulseWidth and ends high.
    void PulseTriggerLow() override;
    // The output goes high for kTriggerPulseWidth and ends low.
    void PulseTriggerHigh() override;
    [[nodiscard]] std::uint8_t GetTriggerIn() override;
    [[nodiscard]] std::array<std::uint16_t, 3> LptBase() const override;

protected:
    void portChanged() override;
    void frequencyChanged() override;

private:
    struct OpenPort {
        int number;  // N of /dev/parportN
        std::unique_ptr<PortRegisters> registers;
        std::unique_ptr<ParportLines> lines;
    };

    [[nodiscard]] OpenPort* portAt(std::uint16_t base);
    void bind();
    void pulseTrigger(bool high);

    ParportSystem system_;
    std::shared_ptr<Timebase> time_;
    BusTiming timing_;
    const PinMapping* mapping_;
    std::vector<OpenPort> ports_;
    OpenPort* current_ = nullptr;
    std::unique_ptr<BitBangMaster> master_;
    std::string lastErrorDetail_;
};

}  // namespace tw::parport

#pragma once
// The default adapter: a simulated parallel-port adapter driving the simulated bus,
// so the program does real work without hardware.
#include <functional>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"
#include "bus/sim/board.h"
#include "bus/sim/simulated_bus.h"

namespace tw::sim {

class SimulatedAdapter : public I2CAdapter {
public:
    explicit SimulatedAdapter(const BoardDescription& board = defaultBoard());

    // Rebuilds the bus from a board description (chips start fresh).
    void loadBoard(const BoardDescription& board);
    [[nodiscard]] const BoardDescription& board() const { return board_; }
    SimulatedBus& bus() { return bus_; }
    // Places a chip model at an address as the user arranges the board: a chip of
    // the same model already there keeps its state, any other is replaced.
    bool plugIn(const std::string& model, std::uint8_t address);
    // A chip window puts its chip on the bus, as if its evaluation board were
    // plugged in. What answers at any address the chip would take is set aside
    // with its contents when it came with the default board or with another
    // window, and comes back when its own window plugs it in again; a chip the
    // user placed there stays, and then nothing is plugged in (false). An address
    // where a chip behind a multiplexer's channel sits is left to that chip
    // (false), and a multiplexer sets aside what would answer beside the chips
    // behind it.
    bool plugInForWindow(const std::string& model, std::uint8_t address);

    // Every chip starts again as new from the catalog, on the bus and set aside
    // alike, at the same places: registers and RAM at their power-on values,
    // EEPROMs erased. Whoever keeps EEPROM contents hears of it first.
    void powerOn();
    // Told of every chip made from the catalog for the bus (a kept EEPROM
    // content goes in here), and of a power-on before the chips are made.
    using ChipMade = std::function<void(const std::string& model, std::uint8_t address, SimChip& chip)>;
    void setOnChipMade(ChipMade made) { onChipMade_ = std::move(made); }
    void setOnPowerOn(std::function<void()> powerOn) { onPowerOn_ = std::move(powerOn); }
    // Every chip with its model and address: those on the bus, then those set aside.
    void forEachChip(const ChipMade& visit) const;

    // What the trigger output did, oldest first ("TL", "TH", "PL", "PH").
    [[nodiscard]] const std::vector<std::string>& triggerLog() const { return triggerLog_; }
    [[nodiscard]] std::uint8_t triggerOutLevel() const { return triggerOut_; }
    // Something outside pulls the trigger input low (true) or lets it go. With the
    // loopback wire, a low trigger output pulls it low too.
    void setTriggerInLow(bool low) { triggerInLow_ = low; }
    // Makes OpenPortDriver fail with the given code (0: it succeeds).
    void setDriverStatus(StatusCode code) { driverStatus_ = code; }

    StatusCode OpenPortDriver() override;
    bool DetectAdapter(std::uint16_t portBase) override;
    bool AdapterPresent() override;
    StatusCode I2CStart() override;
    void I2CStop() override;
    std::uint8_t I2CPutByte(std::uint8_t byte) override;
    std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) override;
    void SetTriggerOut(std::uint8_t level) override;
    void PulseTriggerLow() override;
    void PulseTriggerHigh() override;
    std::uint8_t GetTriggerIn() override;
    std::array<std::uint16_t, 3> LptBase() const override { return board_.lptBase; }

private:
    [[nodiscard]] bool connected() const;

    // A chip on the bus that a window may set aside: one of the default board's,
    // or one a window plugged in.
    [[nodiscard]] bool movable(const SimulatedBus::Entry& entry) const;
    // The catalog's model of that name (null when unknown); there: a chip of
    // that model already answers at the address.
    [[nodiscard]] const ChipModel* toPlugIn(const std::string& model, std::uint8_t address, bool& there) const;

    [[nodiscard]] std::unique_ptr<SimChip> make(const ChipModel& model, std::uint8_t address) const;

    BoardDescription board_;
    SimulatedBus bus_;
    std::vector<ChipPlacement> pluggedByWindows_;
    // Chips set aside by a window's chip, with their contents.
    struct Shelved {
        std::string model;
        std::uint8_t address;
        std::unique_ptr<SimChip> chip;
    };
    std::vector<Shelved> shelf_;
    std::vector<std::string> triggerLog_;
    std::uint8_t triggerOut_ = 1;
    bool triggerInLow_ = false;
    StatusCode driverStatus_ = Status::Ok;
    ChipMade onChipMade_;
    std::function<void()> onPowerOn_;
};

}  // namespace tw::sim

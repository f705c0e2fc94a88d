#pragma once
// The whole parallel-port path without hardware: ParportAdapter -> ParportLines
// -> ppdev register file (FakeParport) -> adapter board -> pin-level bus with a
// 24C02 at 0xA0, all on simulated time, and a folder standing in for the
// kernel's parallel-port table and /dev.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "bus/parport/parport_adapter.h"
#include "bus/sim/serial_eeprom.h"
#include "fake_parport.h"
#include "pin_bus.h"
#include "pin_slave.h"
#include "sim_timebase.h"

namespace tw::parport::test {

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A temporary folder with proc/ (parportN/base-addr) and dev/ (parportN nodes).
class FakeSystemTree {
public:
    FakeSystemTree();

    // The kernel lists parportN at base (none when base is 0); a device node
    // /dev/parportN exists when withNode is true.
    void addPort(int n, std::uint16_t base, bool withNode = true);
    // What the kernel names as the driver holding parportN ("lp", or "none").
    void setHolder(int n, std::string_view holder);
    [[nodiscard]] ParportSystem system(decltype(ParportSystem::openPort) open) const;
    [[nodiscard]] std::filesystem::path proc() const { return root_.path() / "proc"; }
    [[nodiscard]] std::filesystem::path dev() const { return root_.path() / "dev"; }

private:
    TempFolder root_;
};

// Hands the adapter a register file that stays owned by the test.
class BorrowedPort final : public PortRegisters {
public:
    explicit BorrowedPort(PortRegisters& port) : port_(port) {}
    [[nodiscard]] bool writeData(std::uint8_t value) override { return port_.writeData(value); }
    [[nodiscard]] bool writeControl(std::uint8_t value) override { return port_.writeControl(value); }
    [[nodiscard]] std::optional<std::uint8_t> readStatus() override { return port_.readStatus(); }

private:
    PortRegisters& port_;
};

inline constexpr std::uint16_t kBenchPortBase = 0x378;

class ParportBench {
public:
    // The adapter is opened, on kBenchPortBase, at 100 kHz.
    explicit ParportBench(std::string_view mapping = "D0/D1", BoardWiring wiring = kD0D1Board);
    ParportBench(const ParportBench&) = delete;
    ParportBench& operator=(const ParportBench&) = delete;

    // A fault on the bus pulling the lines low (false lets go again).
    void holdLow(bool sda, bool scl);
    [[nodiscard]] sim::SerialEeprom& eepromChip();
    // Number of rising SCL edges in the bus trace since it was cleared.
    [[nodiscard]] int sclPulses() const;

    FakeSystemTree tree;
    std::shared_ptr<SimTimebase> time = std::make_shared<SimTimebase>();
    PinBus bus{*time};
    FakeParport port;
    PinSlave eeprom;
    PinBus::Driver fault;
    ParportAdapter adapter;
};

}  // namespace tw::parport::test

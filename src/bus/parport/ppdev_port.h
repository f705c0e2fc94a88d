#pragma once
// A parallel port reached through Linux ppdev (/dev/parportN): the port is
// claimed when opened and released when this object goes away. Needs the
// parport_pc and ppdev kernel modules and read-write access to the device node.
#include <filesystem>
#include <memory>

#include "bus/parport/port_registers.h"

namespace tw::parport {

struct PortOpenResult {
    std::unique_ptr<PortRegisters> port;
    int error = 0;  // errno of the step that failed, when port is null
};

class PpdevPort final : public PortRegisters {
public:
    // Waits for as long as another driver holds the port: open only a port the
    // kernel names no holder for (parportHolder).
    [[nodiscard]] static PortOpenResult open(const std::filesystem::path& device);
    // Takes over a descriptor of a claimed port.
    explicit PpdevPort(int fd) : fd_(fd) {}
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    [[nodiscard]] bool writeData(std::uint8_t value) override;
    [[nodiscard]] bool writeControl(std::uint8_t value) override;
    [[nodiscard]] std::optional<std::uint8_t> readStatus() override;

private:
    int fd_;
};

}  // namespace tw::parport

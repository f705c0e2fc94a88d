#pragma once
// Where Linux keeps its parallel ports: the kernel's table under
// /proc/sys/dev/parport (one parportN folder per port, base-addr holding the I/O
// base in decimal, devices/active the driver holding the port) and the ppdev
// device nodes /dev/parportN. Both roots and the
// way a device is opened can be replaced, so tests run on a folder of their own.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bus/parport/ppdev_port.h"

namespace tw::parport {

struct ParportSystem {
    std::filesystem::path procRoot = "/proc/sys/dev/parport";
    std::filesystem::path devRoot = "/dev";
    std::function<PortOpenResult(const std::filesystem::path& device)> openPort = PpdevPort::open;
};

// N of every /dev/parportN node, ascending.
[[nodiscard]] std::vector<int> parportDevices(const std::filesystem::path& devRoot);
[[nodiscard]] std::filesystem::path parportDevice(const std::filesystem::path& devRoot, int n);
// The I/O base of parportN; 0 when the kernel lists none (or one beyond 16 bits).
[[nodiscard]] std::uint16_t parportBase(const std::filesystem::path& procRoot, int n);
// LPT1..LPT3 are parport0..parport2.
[[nodiscard]] std::array<std::uint16_t, 3> lptBases(const std::filesystem::path& procRoot);
// The N of the port at that base address, also for ports beyond parport2 (an
// added PCI card, say).
[[nodiscard]] std::optional<int> parportForBase(const std::filesystem::path& procRoot, std::uint16_t base);
// The driver holding parportN as the kernel names it ("lp", "ppdev0"); nothing
// when the port is free or the kernel does not say.
[[nodiscard]] std::optional<std::string> parportHolder(const std::filesystem::path& procRoot, int n);

}  // namespace tw::parport

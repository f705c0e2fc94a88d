#pragma once
// Finding out what answers on the bus, the cautious way: a one-byte read where a
// write could move an EEPROM's address pointer or change a chip (0x30–0x37,
// 0x50–0x5F), an address-only write elsewhere, and the reserved addresses
// (0x00–0x07, 0x78–0x7F) left alone unless asked for. Every probe ends with a STOP.
#include <array>
#include <cstdint>
#include <string>

#include "bus/i2c_adapter.h"

namespace tw {

enum class Probe { Skip, QuickWrite, ReadByte };

// How a 7-bit address is probed.
[[nodiscard]] Probe probeFor(std::uint8_t address, bool includeReserved);

class BusScan {
public:
    explicit BusScan(I2CAdapter& adapter, bool includeReserved = false);

    // Probes the next address; false once every address is done or the bus failed.
    bool step();
    [[nodiscard]] bool done() const { return next_ >= 128 || failure_ != 0; }
    // Addresses probed so far, of 128.
    [[nodiscard]] int probed() const { return next_; }
    // A START that failed (the bus is stuck); the scan stops there.
    [[nodiscard]] StatusCode failure() const { return failure_; }

    enum class Seen : std::uint8_t { NotProbed, Skipped, Absent, Found };
    [[nodiscard]] Seen at(std::uint8_t address) const { return seen_.at(address); }

    // The familiar 8 × 16 grid: "--" nobody, an address that answered, blank
    // for a skipped or unprobed one.
    [[nodiscard]] std::string grid() const;

private:
    I2CAdapter& adapter_;
    bool includeReserved_;
    int next_ = 0;
    StatusCode failure_ = 0;
    std::array<Seen, 128> seen_{};
};

}  // namespace tw

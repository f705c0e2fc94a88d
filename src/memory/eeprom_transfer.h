#pragma once
// The bus side of the EEPROM windows, widget-free: single bytes, the sequential
// read of a whole device, the page-by-page write with its write-cycle wait, and
// the comparison a verify makes. A part with a one-byte word address and more
// than 256 bytes carries the block number in the slave address (A + 2 × b); a
// part with a two-byte word address carries the whole address, high byte first.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "bus/bus_delay.h"
#include "bus/i2c_adapter.h"

namespace tw {

class MemoryCells;

struct EepromTarget {
    std::uint8_t base = 0xA0;  // write address, bit 0 clear
    int bytes = 256;
    int wordAddressBytes = 1;
    int blocks = 1;

    [[nodiscard]] int blockBytes() const { return bytes / blocks; }
    // The slave address that reaches `address`: its block bits for one-byte parts.
    [[nodiscard]] std::uint8_t slaveFor(int address) const;
};

class EepromTransfers {
public:
    EepromTransfers(I2CAdapter& adapter, BusDelay& delay) : adapter_(adapter), delay_(delay) {}

    // START, A(+block), word address, repeated START, read address, one byte, STOP.
    [[nodiscard]] StatusCode readByte(const EepromTarget& target, int address, std::uint8_t& value);
    // START, A(+block), word address, value, STOP; no write-cycle wait.
    [[nodiscard]] StatusCode writeByte(const EepromTarget& target, int address, std::uint8_t value);
    // One sequential read of out.size() bytes from address 0 at the base address:
    // the part's address counter runs on across its blocks. onByte sees each byte
    // as it arrives (every byte but the last only once its acknowledge status is right).
    [[nodiscard]] StatusCode readAll(const EepromTarget& target, std::span<std::uint8_t> out,
                                     const std::function<void(int, std::uint8_t)>& onByte = {});

    struct PageDone {
        int page;   // counting from 0 over the whole write
        int block;  // its block
        int word;   // the word counter inside the block after the page
    };
    // Block by block, pages of pageSize bytes (blockBytes / pageSize of them per
    // block, so a page larger than the block writes nothing), each its own
    // transaction followed by afterPage and a wait of delayMicros. The first
    // failure ends the write; the pages before it stay written.
    [[nodiscard]] StatusCode writePages(const EepromTarget& target, int pageSize, std::span<const std::uint8_t> data,
                                        std::int32_t delayMicros, const std::function<void(const PageDone&)>& afterPage);

private:
    I2CAdapter& adapter_;
    BusDelay& delay_;
};

// The first address whose hex cell text is not the read byte as two upper-case
// hex digits: the comparison is of texts, so a cell holding "5" fails against 0x05.
struct VerifyMismatch {
    int address;
    std::uint8_t read;
    QString cellText;
};
[[nodiscard]] std::optional<VerifyMismatch> firstMismatch(const MemoryCells& cells, std::span<const std::uint8_t> read);
// "Device failed Verify at Address 0x.." with the read and the correct value, one per line.
[[nodiscard]] QString verifyMismatchText(const VerifyMismatch& mismatch);

}  // namespace tw

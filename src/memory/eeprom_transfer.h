#pragma once
// The bus side of the EEPROM windows, widget-free: single bytes, the sequential
// read of a whole device, the page-by-page write with its write-cycle wait, and
// the comparison a verify makes. A part with a one-byte word address and more
// than 256 bytes carries the block number in the slave address (A + 2 × b); a
// part with a two-byte word address carries the whole address, high byte first.
// The long transfers (the whole-device read and the page writes) tell how far
// they got and end early, cleanly, when the user cancels them.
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

// How a long transfer tells its progress and learns that it is to stop: progress
// gets the bytes done of the total after every page written or byte read;
// cancelled is asked at every page and byte boundary. Either may be empty.
struct TransferWatch {
    std::function<void(int done, int total)> progress;
    std::function<bool()> cancelled;

    void advance(int done, int total) const
    {
        if (progress)
            progress(done, total);
    }
    [[nodiscard]] bool cancelRequested() const { return cancelled && cancelled(); }
};

// How a long transfer ended: the code of a bus failure (or 0), or, when it was
// cancelled, the first address it did not transfer. A cancelled transfer has
// still ended cleanly with its STOP, so its code is 0.
struct TransferEnd {
    StatusCode code = Status::Ok;
    std::optional<int> cancelledAt;

    [[nodiscard]] bool cancelled() const { return cancelledAt.has_value(); }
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
    // as it arrives, once its acknowledge status is right. A cancel takes the next
    // byte with the master's NACK, as the last byte of any read, and then STOP;
    // cancelledAt is the first address not read. On an adapter that moves whole
    // messages the read goes out in pieces of at most kMessageBytesMax bytes, each
    // a random read from its first address, and a cancel ends it between pieces.
    [[nodiscard]] TransferEnd readAll(const EepromTarget& target, std::span<std::uint8_t> out,
                                      const std::function<void(int, std::uint8_t)>& onByte = {},
                                      const TransferWatch& watch = {});

    struct PageDone {
        int page;   // counting from 0 over the whole write
        int block;  // its block
        int word;   // the word counter inside the block after the page
    };
    // Block by block, pages of pageSize bytes (blockBytes / pageSize of them per
    // block, so a page larger than the block writes nothing), each its own
    // transaction followed by afterPage and a wait of delayMicros. The first
    // failure ends the write; the pages before it stay written. A cancel is
    // taken before the next page, after the last page's write cycle was waited,
    // so the part is ready for whatever comes next; cancelledAt is that page's address.
    [[nodiscard]] TransferEnd writePages(const EepromTarget& target, int pageSize, std::span<const std::uint8_t> data,
                                         std::int32_t delayMicros, const std::function<void(const PageDone&)>& afterPage,
                                         const TransferWatch& watch = {});

private:
    // readAll on an adapter that moves whole messages: pieces of at most one
    // message's length, each its own transaction; progress and a cancel are
    // taken between the pieces.
    [[nodiscard]] TransferEnd readAllInPieces(const EepromTarget& target, std::span<std::uint8_t> out,
                                              const std::function<void(int, std::uint8_t)>& onByte,
                                              const TransferWatch& watch);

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

// What panel 0 says of a cancelled transfer: "Write cancelled at 0x1A00", the
// address with the digits of the window's address texts.
enum class TransferKind { Read, Write, Verify };
[[nodiscard]] QString transferCancelledText(TransferKind kind, int address, int digits);

}  // namespace tw

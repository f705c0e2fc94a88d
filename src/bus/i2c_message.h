#pragma once
// Whole messages for adapters that move them at once (the kernel's I2C_RDWR):
// a combined transfer is START, message, repeated START, message, ..., STOP.
// An adapter without that capability plays the messages byte by byte, so the
// same transfer gives the same bus events on every adapter.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bus/monitor/bus_event.h"
#include "bus/status_code.h"

namespace tw {

class I2CAdapter;

struct TxOptions {
    // Some windows count a byte as refused only when the adapter answers exactly
    // 0x80; the rest treat any non-zero answer as a refusal.
    bool strictNack = false;
};

// The longest message an adapter that moves messages is handed (the kernel's
// limit for one I2C_RDWR message); longer reads go out in pieces.
inline constexpr std::size_t kMessageBytesMax = 8192;

struct I2CMessage {
    // The address byte as it goes on the bus: bit 0 set for a read.
    std::uint8_t address = 0;
    // A write's bytes; for a read, sized to the count wanted and filled by the transfer.
    std::vector<std::uint8_t> bytes;
    [[nodiscard]] bool isRead() const { return (address & 1) != 0; }
};

struct TransferResult {
    StatusCode code = Status::Ok;
    // Where the transfer ended: the message, and the bytes of it that went by
    // before the failure (for a read whose acknowledge was wrong, the bytes read,
    // the wrong one included). On success, message is the number of messages.
    std::size_t message = 0;
    std::size_t bytes = 0;
};

// START, each message after a (repeated) START, STOP, through the byte-level
// operations; stops at the first failure and still sends STOP.
[[nodiscard]] TransferResult playMessages(I2CAdapter& bus, std::span<I2CMessage> messages, TxOptions options);

// The bus events a transfer made, as the byte-level path would have written
// them. A failure that is not a refused byte or a wrong read acknowledge is
// written on the START of the message where it happened; an adapter that cannot
// tell where (a timeout, a lost arbitration) gives message 0.
[[nodiscard]] std::vector<BusEvent> messageEvents(std::span<const I2CMessage> messages, const TransferResult& result);

}  // namespace tw

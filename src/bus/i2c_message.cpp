/*
 * Turns a list of whole messages into bus traffic and back into bus events. playMessages drives
 * any adapter through its byte-level operations: one START, then for each message its address byte
 * and data bytes, stopping at the first failure and always ending with a STOP. messageEvents
 * rebuilds, from the messages and a TransferResult alone, the event list that byte-level playing
 * would have produced, so a recorder can log a transfer the kernel moved whole.
 */
#include "bus/i2c_message.h"

#include "bus/i2c_adapter.h"

namespace tw {

namespace {

// Failures that belong to one written or read byte; any other code is shown on a START instead.
bool placedOnByte(StatusCode code)
{
    return code == Status::AddressNack || code == Status::DataNack || code == Status::ReadAckCorrupted;
}

}  // namespace

TransferResult playMessages(I2CAdapter& bus, std::span<I2CMessage> messages, TxOptions options)
{
    // With strictNack an answer of 0xFF still counts as accepted; without it, any answer other
    // than Ack is a refusal.
    const auto refused = [&options](std::uint8_t answer) { return options.strictNack ? answer == Nack : answer != Ack; };
    TransferResult result;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        I2CMessage& message = messages[m];
        result.message = m;
        result.bytes = 0;
        // Every call after the first comes before I2CStop, so the adapter issues it as a repeated
        // START.
        if (const StatusCode code = bus.I2CStart(); code != Status::Ok) {
            result.code = code;
            break;
        }
        if (refused(bus.I2CPutByte(message.address))) {
            result.code = Status::AddressNack;
            break;
        }
        const std::size_t n = message.bytes.size();
        // Testing result.code in the condition ends the loop right after a read byte whose
        // acknowledge was wrong, with that byte already counted.
        for (std::size_t i = 0; i < n && result.code == Status::Ok; ++i) {
            if (message.isRead()) {
                const bool last = i + 1 == n;
                std::uint8_t status = 0;
                message.bytes[i] = bus.I2CGetByte(last ? 1 : 0, status);
                result.bytes = i + 1;
                if (status != (last ? Nack : Ack))
                    result.code = Status::ReadAckCorrupted;
            } else if (refused(bus.I2CPutByte(message.bytes[i]))) {
                // A refused byte is not counted, so bytes is the number of accepted bytes and
                // messageEvents can find the refused one at that index.
                result.code = Status::DataNack;
            } else {
                result.bytes = i + 1;
            }
        }
        if (result.code != Status::Ok)
            break;
    }
    // On success message equals the message count; for two messages, message 2 and bytes 0.
    if (result.code == Status::Ok) {
        result.message = messages.size();
        result.bytes = 0;
    }
    // Reached on every path, a failed START included.
    bus.I2CStop();
    return result;
}

std::vector<BusEvent> messageEvents(std::span<const I2CMessage> messages, const TransferResult& result)
{
    std::vector<BusEvent> events;
    const bool failed = result.code != Status::Ok;
    // On success result.message equals the count, so every message is written; on failure the list
    // ends at the failing message.
    for (std::size_t m = 0; m < messages.size() && m <= result.message; ++m) {
        const I2CMessage& message = messages[m];
        const bool failsHere = failed && m == result.message;
        // A failure that no byte explains is written on the START of its message.
        const StatusCode startCode = failsHere && !placedOnByte(result.code) ? result.code : Status::Ok;
        events.push_back({m == 0 ? BusEvent::Kind::Start : BusEvent::Kind::RepeatedStart, 0, true, startCode});
        if (startCode != Status::Ok)
            break;
        const bool addressRefused = failsHere && result.code == Status::AddressNack;
        events.push_back({BusEvent::Kind::Write, message.address, !addressRefused});
        if (addressRefused)
            break;
        const std::size_t n = message.bytes.size();
        if (message.isRead()) {
            const std::size_t got = failsHere ? result.bytes : n;
            for (std::size_t i = 0; i < got; ++i)
                events.push_back({BusEvent::Kind::Read, message.bytes[i], i + 1 != n});
        } else {
            // A write that failed after one of three bytes gives the first byte acknowledged and
            // the second marked refused; the third never appears.
            const std::size_t sent = failsHere ? result.bytes : n;
            for (std::size_t i = 0; i < sent; ++i)
                events.push_back({BusEvent::Kind::Write, message.bytes[i], true});
            if (failsHere && sent < n)
                events.push_back({BusEvent::Kind::Write, message.bytes[sent], false});
        }
        if (failsHere)
            break;
    }
    // Closes the list even after a break.
    events.push_back({BusEvent::Kind::Stop});
    return events;
}

}  // namespace tw

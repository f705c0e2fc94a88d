/*
 * Sends one Expert Mode row over an I2CAdapter and reports the result as a SendOutcome. sendRow
 * passes write rows to SendMessage and read rows to ReceiveMessage. Each first tries one whole
 * transfer when the adapter movesMessages and the row is a single transaction ending in STOP;
 * otherwise it drives the bus token by token with I2CStart, byte and trigger calls and ends
 * through finish. finish sends STOP after a failure or when the row asks for it, and otherwise
 * marks the bus as held. Read rows get the received bytes written back into their byte tokens in
 * outcome.data.
 */
#include "tools/expert/message_sender.h"

#include <algorithm>
#include <vector>

namespace tw::expert {

namespace {

// Trigger tokens act the same in writes and reads; false for any other token.
bool runTrigger(I2CAdapter& bus, TokenKind kind, SendOutcome& outcome)
{
    // Only the level tokens record triggerLevel; a pulse leaves it unchanged.
    switch (kind) {
    case TokenKind::TriggerLow:
        bus.SetTriggerOut(0);
        outcome.triggerLevel = 0;
        return true;
    case TokenKind::TriggerHigh:
        bus.SetTriggerOut(1);
        outcome.triggerLevel = 1;
        return true;
    case TokenKind::PulseLow:
        bus.PulseTriggerLow();
        return true;
    case TokenKind::PulseHigh:
        bus.PulseTriggerHigh();
        return true;
    default:
        return false;
    }
}

void finish(I2CAdapter& bus, const MessageFields& message, SendOutcome& outcome)
{
    if (outcome.code != Status::Ok || message.stopAtEnd())
        bus.I2CStop();
    else
        outcome.busHeld = true;
}

bool isTrigger(TokenKind kind)
{
    return kind == TokenKind::TriggerLow || kind == TokenKind::TriggerHigh || kind == TokenKind::PulseLow
           || kind == TokenKind::PulseHigh;
}

// A write row as whole messages, split at its "S" tokens; nothing when the row
// is not one transaction of bytes (trigger actions between the bytes, no STOP
// at the end, a repeated START with no address after it).
std::optional<std::vector<I2CMessage>> writeMessages(const QStringList& tokens, const MessageFields& message)
{
    if (!message.stopAtEnd())
        return std::nullopt;
    std::vector<I2CMessage> messages;
    // Starts true so the first token, the address, opens the first message. Tokens "A0 10",
    // restart, "A2 20" give two messages, one per address. A restart right after another restart
    // or after the address, and a restart at the end, give nothing.
    bool restart = true;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const TokenKind kind = i == 0 ? TokenKind::Byte : writeTokenKind(tokens.at(i));
        if (kind == TokenKind::Restart) {
            if (restart)
                return std::nullopt;
            restart = true;
            continue;
        }
        if (kind != TokenKind::Byte)
            return std::nullopt;
        if (restart)
            messages.push_back({hexByte(tokens.at(i)), {}});
        else
            messages.back().bytes.push_back(hexByte(tokens.at(i)));
        restart = false;
    }
    if (restart)
        return std::nullopt;
    return messages;
}

} // namespace

SendOutcome SendMessage(I2CAdapter& bus, const MessageFields& message)
{
    SendOutcome outcome;
    outcome.data = message.data;
    QStringList tokens = splitTokens(message.data);
    // The address goes first, so index 0 is always handled as a byte.
    tokens.prepend(message.address);
    if (bus.movesMessages()) {
        if (auto messages = writeMessages(tokens, message)) {
            const TransferResult result = bus.transfer(*messages, {});
            // Only the row's own address counts as an address: a byte after an
            // "S" token is a data byte to this window.
            outcome.code = result.code == Status::AddressNack && result.message > 0 ? Status::DataNack : result.code;
            return outcome;
        }
    }
    outcome.code = bus.I2CStart();
    // Stops at the first non-Ok code; finish then always sends STOP.
    for (qsizetype i = 0; i < tokens.size() && outcome.code == Status::Ok; ++i) {
        const TokenKind kind = i == 0 ? TokenKind::Byte : writeTokenKind(tokens.at(i));
        if (runTrigger(bus, kind, outcome))
            continue;
        if (kind == TokenKind::Restart) {
            (void)bus.I2CStart(); // its answer is not looked at: the next byte tells
            continue;
        }
        if (bus.I2CPutByte(hexByte(tokens.at(i))) != Ack)
            outcome.code = i == 0 ? Status::AddressNack : Status::DataNack;
    }
    finish(bus, message, outcome);
    return outcome;
}

SendOutcome ReceiveMessage(I2CAdapter& bus, const MessageFields& message)
{
    SendOutcome outcome;
    QStringList tokens = splitTokens(message.data);
    // Stays -1 when the row has no byte tokens, so no byte matches it.
    qsizetype lastPlace = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (readTokenKind(tokens.at(i)) == TokenKind::Byte)
            lastPlace = i;

    if (bus.movesMessages() && message.stopAtEnd()
        && std::none_of(tokens.begin(), tokens.end(), [](const QString& t) { return isTrigger(readTokenKind(t)); })) {
        std::vector<qsizetype> places;
        for (qsizetype i = 0; i < tokens.size(); ++i)
            if (readTokenKind(tokens.at(i)) == TokenKind::Byte)
                places.push_back(i);
        // OR 1 sets the I²C read bit; the buffer holds one byte per byte token.
        I2CMessage read{static_cast<std::uint8_t>(hexByte(message.address) | 1),
                        std::vector<std::uint8_t>(places.size())};
        const TransferResult result = bus.transfer({&read, 1}, {});
        outcome.code = result.code;
        // After a failure only the bytes that arrived are written back; the other tokens keep
        // their text.
        const std::size_t got = result.code == Status::Ok ? places.size() : result.bytes;
        for (std::size_t i = 0; i < got; ++i)
            tokens[places[i]] = QStringLiteral("%1").arg(read.bytes[i], 2, 16, QLatin1Char('0')).toUpper();
        outcome.data = joinTokens(tokens);
        return outcome;
    }
    outcome.code = bus.I2CStart();
    // The address goes out with the read bit set; a missing ACK skips every token and ends in
    // STOP.
    if (outcome.code == Status::Ok && bus.I2CPutByte(static_cast<std::uint8_t>(hexByte(message.address) | 1)) != Ack)
        outcome.code = Status::AddressNack;
    if (outcome.code == Status::Ok) {
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const TokenKind kind = readTokenKind(tokens.at(i));
            if (runTrigger(bus, kind, outcome) || kind != TokenKind::Byte)
                continue;
            // The slave's own acknowledge is not looked at: it sends, the master answers.
            std::uint8_t ackStatus = 0;
            // The last byte token gets 1 as the first argument and every other byte 0.
            const std::uint8_t value = bus.I2CGetByte(i == lastPlace ? 1 : 0, ackStatus);
            tokens[i] = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    finish(bus, message, outcome);
    outcome.data = joinTokens(tokens);
    return outcome;
}

SendOutcome sendRow(I2CAdapter& bus, const MessageFields& message)
{
    return message.isWrite() ? SendMessage(bus, message) : ReceiveMessage(bus, message);
}

} // namespace tw::expert

#pragma once
// One Expert Mode message on the bus: a write (SendMessage) or a read
// (ReceiveMessage), token by token, with the trigger actions in between and a
// STOP at the end only when the row asks for it. A failure always ends with STOP,
// so a refused byte never leaves the bus held.
#include "bus/i2c_adapter.h"
#include "tools/expert/expert_tokens.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tw::expert {

struct SendOutcome {
    StatusCode code = Status::Ok;
    // Data after the message: a read's byte places hold the bytes read.
    QString data;
    // The level the last "TL" or "TH" token left on the trigger output.
    std::optional<std::uint8_t> triggerLevel;
    // True when the message ended without STOP (Stop? "No"): the next message's
    // START is a repeated START.
    bool busHeld = false;
};

// The message must have passed checkMessage().
// START, address, then the tokens in order; a refused address gives 1, a refused
// byte 2; STOP when Stop? is "Yes" or after a failure.
[[nodiscard]] SendOutcome SendMessage(I2CAdapter& bus, const MessageFields& message);
// START, address + 1, then a byte read for every byte place (the last one not
// acknowledged), trigger tokens as in a write, "ST" ignored.
[[nodiscard]] SendOutcome ReceiveMessage(I2CAdapter& bus, const MessageFields& message);
// SendMessage for a "Write" row, ReceiveMessage for any other.
[[nodiscard]] SendOutcome sendRow(I2CAdapter& bus, const MessageFields& message);

} // namespace tw::expert

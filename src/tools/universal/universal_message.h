#pragma once
// Sending one Universal message: a write or a read to its address, with an
// optional repeated START to a second address inside the body.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "bus/i2c_adapter.h"
#include "formats/universal_record.h"

namespace tw::universal {

struct SendResult {
    StatusCode code = Status::Ok;
    QString body;  // the body read back into it; as it was after a failure
    // A text that should be a hex number and is not: nothing went on the bus.
    std::optional<QString> notANumber;
};

// Runs the whole transaction, always ending with STOP once START went out.
[[nodiscard]] SendResult send(I2CAdapter& bus, const Message& message);

}  // namespace tw::universal

#pragma once
// Sending one Universal message: a write or a read to its address, with an
// optional repeated START to a second address inside the body, and the data file
// that keeps all five messages and the sequence.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "bus/i2c_adapter.h"

namespace tw::universal {

struct Message {
    QString address = QStringLiteral("A0");
    QString direction = QStringLiteral("W ");
    QString body;
};

struct SendResult {
    StatusCode code = Status::Ok;
    QString body;  // the body read back into it; as it was after a failure
    // A text that should be a hex number and is not: nothing went on the bus.
    std::optional<QString> notANumber;
};

// Runs the whole transaction, always ending with STOP once START went out.
[[nodiscard]] SendResult send(I2CAdapter& bus, const Message& message);

struct UniversalData {
    std::array<Message, 5> messages;
    QString sequence = QStringLiteral("1234512345");
};

inline constexpr int kRecordSize = 300;
inline constexpr int kOldRecordSize = 240;

// The 300-byte "Univers02" record.
[[nodiscard]] QByteArray writeRecord(const UniversalData& data);
// A "Univers02" or an older "Universal" record; nothing for any other magic, a
// file shorter than its record, or a length byte larger than its field.
[[nodiscard]] std::optional<UniversalData> readRecord(const QByteArray& bytes);

}  // namespace tw::universal

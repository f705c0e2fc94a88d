#pragma once
// The Universal data file: one record that keeps all five messages (address,
// direction and body texts) and the sequence.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace tw::universal {

struct Message {
    QString address = QStringLiteral("A0");
    QString direction = QStringLiteral("W ");
    QString body;
};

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

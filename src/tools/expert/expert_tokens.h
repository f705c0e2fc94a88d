#pragma once
// The Expert Mode token language. A message's Data is a list of two-character
// tokens separated by single commas ("00,12,TH,34"): hex bytes (or byte places in
// a read), "ST" for a repeated START and the trigger tokens "TL", "TH", "PL",
// "PH". The checks here decide whether a row, as it came from a hand-edited
// file, can go on the bus at all.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::expert {

enum class TokenKind { Byte, Restart, TriggerLow, TriggerHigh, PulseLow, PulseHigh, Invalid };

// The tokens of a Data text: (length + 1) / 3 of them, token i at 3i.
[[nodiscard]] QStringList splitTokens(const QString& data);
[[nodiscard]] QString joinTokens(const QStringList& tokens);

// What a token does in a write message; a byte is two hex digits.
[[nodiscard]] TokenKind writeTokenKind(const QString& token);
// What a token does in a read message: every token with neither "T" nor "P" is a
// place for a byte ("XX", "00"); "ST" is accepted and ignored.
[[nodiscard]] TokenKind readTokenKind(const QString& token);

// Two hex digits, either case.
[[nodiscard]] bool isHexByte(const QString& text);
[[nodiscard]] std::uint8_t hexByte(const QString& text);

// The row fields a message is sent from, as the grid holds them.
struct MessageFields {
    QString address;
    QString rw; // "Write"; anything else reads
    QString data;
    QString stop; // "Yes" sends STOP at the end
    QString delay; // milliseconds, decimal
    QString notes;

    [[nodiscard]] bool isWrite() const { return rw == QLatin1String("Write"); }
    [[nodiscard]] bool stopAtEnd() const { return stop == QLatin1String("Yes"); }
    [[nodiscard]] bool isEmpty() const;
    friend bool operator==(const MessageFields&, const MessageFields&) = default;
};

// The first field of a row that does not follow the language, with its text.
struct RowProblem {
    QString field; // "Address", "Data" or "Delay"
    QString text;
};
[[nodiscard]] std::optional<RowProblem> checkMessage(const MessageFields& message);

// The delay of a checked row in milliseconds; an empty Delay waits nothing.
// The largest delay whose microseconds still fit the bus delay's 32-bit count.
inline constexpr int kMaxDelayMs = 2147483;
[[nodiscard]] int delayMs(const MessageFields& message);

// The sequence text "03,12,07" as message numbers; nothing when it is not two
// decimal digits per entry joined by single commas. An empty text is no entries.
[[nodiscard]] std::optional<std::vector<int>> parseSequence(const QString& text);

} // namespace tw::expert

#pragma once
// The Expert Mode data file: plain text, one record a line.
//   Expert Mode Data File
//   A0,Write,Yes,10,00,12,TH,34,Comments: first test     (Address, R/W, Stop?, Delay, Data)
//   Sequence:01,02,03
// Empty messages are not written. When reading, empty lines and every line with a
// "/" in it are skipped, and a file with another first line is refused.
#include "tools/expert/expert_tokens.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tw::expert {

inline constexpr const char* kFileHeader = "Expert Mode Data File";

struct ExpertDocument {
    std::vector<MessageFields> messages;
    // Nothing when the file has no "Sequence:" line: the list keeps its own.
    std::optional<QString> sequence;
};

// One message as a file line; ",,,," for an empty message without notes.
[[nodiscard]] QString messageLine(const MessageFields& message);
[[nodiscard]] MessageFields parseMessageLine(const QString& line);

[[nodiscard]] QStringList expertFileLines(const std::vector<MessageFields>& messages, const QString& sequence);
// Nothing when the first line is not one of the accepted headers.
[[nodiscard]] std::optional<ExpertDocument> parseExpertFile(const QStringList& lines);

// Lines as the file holds them: CR LF after each, UTF-8. Reading takes CR LF or
// LF, and files from older Windows tools that are not UTF-8 as Latin-1.
[[nodiscard]] QByteArray encodeLines(const QStringList& lines);
[[nodiscard]] QStringList decodeLines(const QByteArray& bytes);

} // namespace tw::expert

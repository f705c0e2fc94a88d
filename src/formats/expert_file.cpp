/*
 * Converts Expert Mode messages to and from the lines of the data file, and those lines to and
 * from file bytes. Saving runs expertFileLines, which renders each message with messageLine, and
 * then encodeLines. Loading runs decodeLines, then parseExpertFile, which splits each record with
 * parseMessageLine. The ",Comments: " marker and the "Sequence:" prefix are shared by writer and
 * parser, so changing either one stops files already written from reading back the same way.
 */
#include "formats/expert_file.h"

#include <QStringDecoder>
#include <utility>

namespace tw::expert {

namespace {

const QString kComments = QStringLiteral(",Comments: ");
const QString kSequence = QStringLiteral("Sequence:");
constexpr qsizetype kMaxSequence = 255;

// Three first lines are accepted on reading, but expertFileLines only ever writes kFileHeader.
bool acceptedHeader(const QString& line)
{
    return line == QLatin1String(kFileHeader) || line == QLatin1String("Tarnwick Data File")
        || line == QLatin1String("Pellworth Data File");
}

// The text up to the next comma, and the rest after it.
QString takeField(QString& rest)
{
    // With no comma left, the whole rest becomes the field and rest becomes empty, so a line with
    // fewer than four commas leaves the later fields empty.
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::exchange(rest, QString());
    QString field = rest.left(comma);
    rest = rest.mid(comma + 1);
    return field;
}

} // namespace

QString messageLine(const MessageFields& message)
{
    QString line
        = QStringList { message.address, message.rw, message.stop, message.delay, message.data }.join(QLatin1Char(','));
    if (!message.notes.isEmpty())
        line += kComments + message.notes;
    return line;
}

MessageFields parseMessageLine(const QString& line)
{
    MessageFields message;
    QString rest = line;
    // Notes are cut off first so that commas inside them are not taken as separators; data then
    // keeps every comma after the fourth, e.g. "A0,Write,Yes,10,00,12" gives data "00,12".
    if (const qsizetype at = rest.indexOf(kComments); at >= 0) {
        message.notes = rest.mid(at + kComments.size());
        rest.truncate(at);
    }
    message.address = takeField(rest);
    message.rw = takeField(rest);
    message.stop = takeField(rest);
    message.delay = takeField(rest);
    message.data = rest;
    return message;
}

QStringList expertFileLines(const std::vector<MessageFields>& messages, const QString& sequence)
{
    QStringList lines { QLatin1String(kFileHeader) };
    for (const MessageFields& message : messages)
        if (const QString line = messageLine(message); line != QLatin1String(",,,,"))
            lines << line;
    lines << kSequence + sequence;
    return lines;
}

std::optional<ExpertDocument> parseExpertFile(const QStringList& lines)
{
    if (lines.isEmpty() || !acceptedHeader(lines.first()))
        return std::nullopt;
    ExpertDocument document;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (line.startsWith(kSequence)) {
            // Kept to 255 characters; a later "Sequence:" line replaces an earlier one.
            document.sequence = line.mid(kSequence.size(), kMaxSequence);
            continue;
        }
        // Lines with a "/" are the file's own comments.
        if (line.contains(QLatin1Char('/')))
            continue;
        document.messages.push_back(parseMessageLine(line));
    }
    return document;
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QStringList decodeLines(const QByteArray& bytes)
{
    QByteArray body = bytes;
    // The byte order mark is dropped before decoding, and a body that is not valid UTF-8 is
    // decoded again as a whole as Latin-1.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = QString::fromLatin1(body);
    // For example "a\r\nb\r\n" splits into "a", "b" and an empty last entry, which the step below
    // drops.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The line break after the last line does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace tw::expert

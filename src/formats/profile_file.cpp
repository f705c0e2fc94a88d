#include "formats/profile_file.h"

#include <QStringDecoder>
#include <array>

namespace tw {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QByteArray kBom("\xEF\xBB\xBF");

// Valid UTF-8 decodes without error and encodes back to the same bytes, so an
// untouched line is written back exactly as it was read.
// A byte order mark counts only at the very start of the file, where
// fromBytes takes it off; anywhere else it is a character of its line, as the
// same bytes are in Windows-1252. (Qt's decoders drop one at the start of
// whatever they decode, which would turn a line "<BOM>[x]" into a section only
// when the rest of the file happens to be UTF-8.)
constexpr auto kKeepBom = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

QString fromUtf8KeepingBom(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, kKeepBom);
    return decoder.decode(bytes);
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, kKeepBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return text;
}

std::optional<QByteArray> toWindows1252(const QString& text, QChar* unwritable)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < kHigh.size() && !found; ++i)
            if (kHigh[i] == u) {
                bytes += static_cast<char>(0x80 + i);
                found = true;
            }
        if (!found) {
            if (unwritable)
                *unwritable = c;
            return std::nullopt;
        }
    }
    return bytes;
}

ProfileFile ProfileFile::fromBytes(const QByteArray& input)
{
    ProfileFile file;
    QByteArray bytes = input;
    if (bytes.startsWith(kBom)) {
        file.encoding_ = Encoding::Utf8WithBom;
        bytes.remove(0, kBom.size());
    } else if (!strictUtf8(bytes)) {
        file.encoding_ = Encoding::Windows1252;
    }
    if (file.encoding_ != Encoding::Windows1252 && !strictUtf8(bytes))
        file.encoding_ = Encoding::Windows1252;  // a byte order mark before bytes that are not UTF-8

    bool styleSeen = false;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', from);
        QByteArray content = bytes.mid(from, lf < 0 ? -1 : lf - from);
        QByteArray ending;
        if (lf >= 0) {
            ending = "\n";
            if (content.endsWith('\r')) {
                content.chop(1);
                ending = "\r\n";
            }
            if (!styleSeen) {
                file.newline_ = ending;
                styleSeen = true;
            }
        }
        const QString text = file.encoding_ == Encoding::Windows1252 ? fromWindows1252(content)
                                                                      : fromUtf8KeepingBom(content);
        file.lines_.push_back({text, ending, parse(text)});
        from = lf < 0 ? bytes.size() : lf + 1;
    }
    return file;
}

ProfileFile::Parsed ProfileFile::parse(const QString& line)
{
    const QString text = line.trimmed();
    Parsed parsed;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            parsed.kind = Kind::Section;
            parsed.name = text.mid(1, close - 1).trimmed();
            return parsed;
        }
    }
    if (text.startsWith(QLatin1Char(';')))
        return parsed;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return parsed;
    parsed.kind = Kind::Key;
    parsed.name = text.left(equals).trimmed();
    QString value = text.mid(equals + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    parsed.value = value;
    return parsed;
}

int ProfileFile::findSection(const QString& section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed& p = lines_[i].parsed;
        if (p.kind == Kind::Section && sameName(p.name, section))
            return static_cast<int>(i);
    }
    return -1;
}

int ProfileFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < static_cast<int>(lines_.size()) && lines_[static_cast<std::size_t>(i)].parsed.kind != Kind::Section)
        ++i;
    return i;
}

int ProfileFile::findKey(int header, const QString& key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Parsed& p = lines_[static_cast<std::size_t>(i)].parsed;
        if (p.kind == Kind::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    return lines_[static_cast<std::size_t>(line)].parsed.value;
}

std::vector<std::pair<QString, QString>> ProfileFile::entries(const QString& section) const
{
    std::vector<std::pair<QString, QString>> found;
    const int header = findSection(section);
    if (header < 0)
        return found;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (const Parsed& p = lines_[static_cast<std::size_t>(i)].parsed; p.kind == Kind::Key)
            found.emplace_back(p.name, p.value);
    return found;
}

void ProfileFile::insertLine(int at, const QString& text)
{
    // The line before gets an ending if it was the file's last line without one.
    if (at > 0 && lines_[static_cast<std::size_t>(at - 1)].ending.isEmpty())
        lines_[static_cast<std::size_t>(at - 1)].ending = newline_;
    lines_.insert(lines_.begin() + at, Line{text, newline_, parse(text)});
}

void ProfileFile::setValue(const QString& section, const QString& key, const QString& value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int header = findSection(section);
    if (header < 0) {
        insertLine(static_cast<int>(lines_.size()), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(static_cast<int>(lines_.size()), key + QLatin1Char('=') + oneLine);
        return;
    }
    if (const int line = findKey(header, key); line >= 0) {
        // The key keeps its spelling from the file; the line ending stays.
        Line& l = lines_[static_cast<std::size_t>(line)];
        l.text = l.parsed.name + QLatin1Char('=') + oneLine;
        l.parsed = parse(l.text);
        return;
    }
    // After the section's last line that is not blank, so blank lines before
    // the next section stay between the sections.
    int last = header;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (!lines_[static_cast<std::size_t>(i)].text.trimmed().isEmpty())
            last = i;
    insertLine(last + 1, key + QLatin1Char('=') + oneLine);
}

void ProfileFile::removeSection(const QString& section)
{
    const int header = findSection(section);
    if (header < 0)
        return;
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
}

ProfileFile::Bytes ProfileFile::toBytes() const
{
    Bytes out;
    if (encoding_ == Encoding::Utf8WithBom)
        out.bytes += kBom;
    for (const Line& line : lines_) {
        if (encoding_ == Encoding::Windows1252) {
            QChar bad;
            const auto bytes = toWindows1252(line.text, &bad);
            if (!bytes) {
                out.unwritable = bad;
                out.bytes.clear();
                return out;
            }
            out.bytes += *bytes;
        } else {
            out.bytes += line.text.toUtf8();
        }
        out.bytes += line.ending;
    }
    return out;
}

}  // namespace tw

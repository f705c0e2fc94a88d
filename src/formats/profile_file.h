#pragma once
// An INI file read and edited the way the Windows profile functions do it, for
// the definition files that users bring from Windows and edit by hand: section
// and key names compare without case, the first occurrence wins, blanks around
// names and values and a pair of enclosing quotes are dropped when reading.
// Writing a key replaces its line in place, adds a missing key after the last
// line of its section and a missing section at the end of the file; deleting a
// section removes it whole. Every other line stays byte for byte, with its own
// line ending; new lines take the file's style (CRLF for a new file). A file
// that is not valid UTF-8 is Windows-1252 and is written back as such.
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tw {

class ProfileFile {
public:
    enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

    // An empty new file: UTF-8 without a byte order mark, CRLF line ends.
    ProfileFile() = default;
    [[nodiscard]] static ProfileFile fromBytes(const QByteArray& bytes);

    // The value of the first key of that name in the first section of that
    // name; nothing when either is missing.
    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    [[nodiscard]] QString value(const QString& section, const QString& key, const QString& fallback) const
    {
        return value(section, key).value_or(fallback);
    }
    // Every key of the first section of that name with its value, in file order
    // (a name written twice comes twice): one pass where a lookup per key would
    // read the file once per key.
    [[nodiscard]] std::vector<std::pair<QString, QString>> entries(const QString& section) const;
    // Line breaks in the value are written as blanks: a value is one line.
    void setValue(const QString& section, const QString& key, const QString& value);
    // The first section of that name, its header and every line up to the next section.
    void removeSection(const QString& section);

    [[nodiscard]] Encoding encoding() const { return encoding_; }

    struct Bytes {
        QByteArray bytes;
        // Set when a character cannot be written in the file's encoding.
        std::optional<QChar> unwritable;
        [[nodiscard]] bool ok() const { return !unwritable; }
    };
    [[nodiscard]] Bytes toBytes() const;

private:
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name;
        QString value;
    };
    struct Line {
        QString text;
        QByteArray ending;  // "\r\n", "\n" or "" for a last line without one
        Parsed parsed;      // what the text holds
    };
    [[nodiscard]] static Parsed parse(const QString& text);
    // The header line of the first section of that name, or -1.
    [[nodiscard]] int findSection(const QString& section) const;
    // One past the last line of the section whose header is at index header.
    [[nodiscard]] int sectionEnd(int header) const;
    [[nodiscard]] int findKey(int header, const QString& key) const;
    void insertLine(int at, const QString& text);

    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Utf8;
    QByteArray newline_ = "\r\n";
};

// Windows-1252: every byte has a character (the five the code page leaves out
// stand for the control characters of the same number, as Windows reads them).
[[nodiscard]] QString fromWindows1252(const QByteArray& bytes);
// Nothing when a character has no byte in the code page.
[[nodiscard]] std::optional<QByteArray> toWindows1252(const QString& text, QChar* unwritable = nullptr);

}  // namespace tw

/*
 * Keeps the hex and character text of every cell in two parallel vectors and turns texts into
 * bytes on demand through hexCellValue. Byte writers take their strings from two 256-entry tables
 * built once, on first use. Each mutating call emits cellsChanged once for the range it touched,
 * except streamByte, which only widens a pending range that flushStream announces later. Grid
 * edits (editHexText, setHexText, tidyHexCell) store the text as given, so a hex cell can hold a
 * non-number until toBytes or byteAt reads it.
 */
#include "memory/memory_cells.h"

#include <array>

namespace tw {

namespace {

// One shared string per byte value, so filling 64K cells copies references
// instead of building 128K strings.
const std::array<QString, 256>& hexTexts()
{
    // A function-local static, built once on the first call.
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        return t;
    }();
    return texts;
}

const std::array<QString, 256>& characterTexts()
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = (i >= 0x20 && i <= 0x7E) ? QString(QChar(i)) : QStringLiteral(".");
        return t;
    }();
    return texts;
}

bool isHexDigit(QChar c)
{
    // ASCII digits and letters only, in either case.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

}  // namespace

std::optional<std::uint8_t> hexCellValue(const QString& text)
{
    // Read in place: a Write All or a save converts every cell of the grid, and
    // a trimmed copy of each would cost more than the rest of the work.
    const QChar* first = text.constData();
    const QChar* last = first + text.size();
    // Blanks at both ends are skipped without copying: " 5" is read as "5".
    while (first < last && first->isSpace())
        ++first;
    while (last > first && (last - 1)->isSpace())
        --last;
    const qsizetype digits = last - first;
    // An empty or all-blank text, or three or more digits, has no value.
    if (digits < 1 || digits > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const QChar* c = first; c < last; ++c) {
        if (!isHexDigit(*c))
            return std::nullopt;
        const char16_t u = c->unicode();
        // OR with 0x20 lowers A-F to a-f, so "3F" gives 3 × 16 + 15 = 63.
        value = value * 16 + (u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10);
    }
    return static_cast<std::uint8_t>(value);
}

QString hexCellText(std::uint8_t byte)
{
    return hexTexts()[byte];
}

QString characterCellText(std::uint8_t byte)
{
    return characterTexts()[byte];
}

QString tidiedCellText(const QString& text, TabTidy style)
{
    // Large: blanks are ignored wherever they are; none left gives "00", one digit gives "05" for
    // "5 " or " 5", otherwise the text is returned unchanged.
    if (style == TabTidy::Large) {
        QString digits = text;
        digits.remove(QLatin1Char(' '));
        if (digits.isEmpty())
            return QStringLiteral("00");
        if (digits.size() == 1)
            return QLatin1Char('0') + digits;
        return text;
    }
    // Small: a blank first gives "00" whatever follows (" 5" becomes "00"); a blank second pads in
    // front, so "5 " becomes "05 " and then "05" after trimming.
    QString tidied = text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank == 0)
        tidied = QStringLiteral("00");
    else if (blank == 1)
        tidied = QLatin1Char('0') + text;
    return tidied.trimmed();
}

MemoryCells::MemoryCells(int size, QObject* parent)
    : QObject(parent), hex_(static_cast<std::size_t>(size), hexTexts()[0xFF]),
      chars_(static_cast<std::size_t>(size), characterTexts()[0xFF])
{
}

void MemoryCells::setCells(int address, const QString& hex, const QString& character)
{
    // No signal here; every caller emits for its own range.
    hex_[index(address)] = hex;
    chars_[index(address)] = character;
}

void MemoryCells::setByte(int address, std::uint8_t byte)
{
    setCells(address, hexTexts()[byte], characterTexts()[byte]);
    emit cellsChanged(address, address);
}

void MemoryCells::setBytes(int first, std::span<const std::uint8_t> bytes)
{
    // Clipped to the cells from first to the end: with 256 cells, 16 bytes at 250 write 6; an
    // empty span or a first past the end writes nothing and emits nothing.
    const int count = std::min(static_cast<int>(bytes.size()), size() - first);
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(i)];
        setCells(first + i, hexTexts()[byte], characterTexts()[byte]);
    }
    emit cellsChanged(first, first + count - 1);
}

void MemoryCells::streamByte(int address, std::uint8_t byte)
{
    setCells(address, hexTexts()[byte], characterTexts()[byte]);
    // -1 means nothing is pending; the range grows to the lowest and highest streamed addresses.
    streamFirst_ = streamFirst_ < 0 ? address : std::min(streamFirst_, address);
    streamLast_ = std::max(streamLast_, address);
}

void MemoryCells::flushStream()
{
    if (streamFirst_ < 0)
        return;
    const int first = streamFirst_;
    const int last = streamLast_;
    // Cleared before the signal, so bytes streamed from a slot start a new range.
    streamFirst_ = streamLast_ = -1;
    emit cellsChanged(first, last);
}

void MemoryCells::editHexText(int address, const QString& text)
{
    hex_[index(address)] = text;
    // "5 " keeps the old character cell; "3F" sets it to the character of 0x3F.
    if (text.trimmed().size() >= 2)
        if (const auto value = hexCellValue(text))
            chars_[index(address)] = characterTexts()[*value];
    emit cellsChanged(address, address);
}

bool MemoryCells::typeCharacter(int address, QChar character)
{
    const char16_t code = character.unicode();
    // The code becomes the hex text directly: 'A' gives "41".
    if (code <= 13 || code > 0xFF)
        return false;
    setCells(address, hexTexts()[code], QString(character));
    emit cellsChanged(address, address);
    return true;
}

void MemoryCells::tidyHexCell(int address, TabTidy style)
{
    setHexText(address, tidiedCellText(hexText(address), style));
}

void MemoryCells::setHexText(int address, const QString& text)
{
    // No signal when the text is unchanged, so Tab on a tidy cell causes no repaint.
    if (hex_[index(address)] == text)
        return;
    hex_[index(address)] = text;
    emit cellsChanged(address, address);
}

MemoryCells::Bytes MemoryCells::toBytes() const
{
    Bytes result;
    result.bytes.reserve(hex_.size());
    for (int a = 0; a < size(); ++a) {
        const auto value = byteAt(a);
        // Stops at the first cell that is not a number, dropping the bytes already read.
        if (!value) {
            result.bytes.clear();
            result.failedAddress = a;
            return result;
        }
        result.bytes.push_back(*value);
    }
    return result;
}

void MemoryCells::fill(int from, int to, const QString& text)
{
    // A text that is not hex shows the character of 0xFF, ".".
    const QString character = characterTexts()[hexCellValue(text).value_or(0xFF)];
    for (int a = from; a <= to; ++a)
        setCells(a, text, character);
    emit cellsChanged(from, to);
}

std::optional<int> MemoryCells::copyBlock(int start, int end, int target)
{
    std::vector<QString> snapshot;
    snapshot.reserve(static_cast<std::size_t>(end - start + 1));
    // First pass only reads and checks, so a failure leaves every cell untouched.
    for (int a = start; a <= end; ++a) {
        snapshot.push_back(hexText(a).left(2));
        if (!hexCellValue(snapshot.back()))
            return a;
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        setCells(target + static_cast<int>(i), snapshot[i], characterTexts()[*hexCellValue(snapshot[i])]);
    emit cellsChanged(target, target + end - start);
    return std::nullopt;
}

void MemoryCells::checkerboard(bool inverted)
{
    const std::uint8_t first = inverted ? 0xAA : 0x55;
    const std::uint8_t second = inverted ? 0x55 : 0xAA;
    // Each pair covers 32 cells: 256 cells give 8 pairs; 48 cells give 1 pair and leave the third
    // row; under 32 cells nothing changes.
    const int pairs = size() / 16 / 2;
    if (pairs == 0)
        return;
    for (int pair = 0; pair < pairs; ++pair)
        for (int column = 0; column < 16; ++column) {
            setCells(pair * 32 + column, hexTexts()[first], characterTexts()[first]);
            setCells(pair * 32 + 16 + column, hexTexts()[second], characterTexts()[second]);
        }
    emit cellsChanged(0, pairs * 32 - 1);
}

}  // namespace tw

/*
 * Converts a byte image to Intel HEX text and back. writeIntelHex formats into a buffer sized for
 * every whole 16-byte row, then shrinks it to what was written. readIntelHex walks the text line
 * by line, checks each record's fields and checksum with hexField, and applies data and address
 * records to an image that starts erased. intelHexErrorText and intelHexBeyondText turn a returned
 * IntelHexRead into status text.
 */
#include "formats/intel_hex.h"

#include <QByteArrayView>
#include <array>
#include <optional>

namespace tw {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Two upper-case hex digits at out.
char* putHexByte(char* out, std::uint8_t value)
{
    out[0] = kDigits[value >> 4];
    out[1] = kDigits[value & 0x0F];
    return out + 2;
}

// The value of one hex digit of either case, or -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The characters from..from+count of a line read as hex; nothing when they are
// not all there or not all hex digits.
std::optional<std::uint32_t> hexField(QByteArrayView line, qsizetype from, qsizetype count)
{
    // A line that is too short yields nothing instead of being read past its end; callers ask for
    // at most four digits, so value stays within 16 bits.
    if (line.size() < from + count)
        return std::nullopt;
    std::uint32_t value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const int digit = hexDigit(line[i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && isBlank(line[first]))
        ++first;
    while (last > first && isBlank(line[last - 1]))
        --last;
    return line.sliced(first, last - first);
}

enum RecordType : std::uint32_t {
    Data = 0x00,
    ExtendedSegmentAddress = 0x02,
    ExtendedLinearAddress = 0x04,
};

}  // namespace

QByteArray writeIntelHex(std::span<const std::uint8_t> bytes)
{
    // A data record is ":10" + address + type + 32 digits + checksum + CR LF: 45 characters.
    constexpr qsizetype kRecord = 45;
    // One 45-character slot per whole 16-byte row; erased rows use none, and the truncate below
    // drops the unused slots.
    QByteArray out(static_cast<qsizetype>(bytes.size() / 16) * kRecord, Qt::Uninitialized);
    char* p = out.data();
    for (std::size_t row = 0; row + 16 <= bytes.size(); row += 16) {
        const auto data = bytes.subspan(row, 16);
        bool erased = true;
        for (std::uint8_t b : data)
            erased = erased && b == 0xFF;
        if (erased)
            continue;
        // The row's address as two bytes, e.g. row 0x0120 gives high 0x01 and low 0x20.
        const auto high = static_cast<std::uint8_t>(row >> 8);
        const auto low = static_cast<std::uint8_t>(row);
        // The sum starts with the byte count 0x10 and the two address bytes; the record type 0x00
        // adds nothing.
        std::uint32_t sum = 0x10 + high + low;
        *p++ = ':';
        p = putHexByte(p, 0x10);
        p = putHexByte(p, high);
        p = putHexByte(p, low);
        p = putHexByte(p, 0x00);
        for (std::uint8_t b : data) {
            p = putHexByte(p, b);
            sum += b;
        }
        // The checksum is the two's complement of the sum's low byte, so all bytes of the record
        // add up to zero modulo 256.
        p = putHexByte(p, static_cast<std::uint8_t>(-sum));
        *p++ = '\r';
        *p++ = '\n';
    }
    out.truncate(p - out.constData());
    out += ":00000001FF\r\n";
    return out;
}

IntelHexRead readIntelHex(const QByteArray& file, int deviceBytes)
{
    IntelHexRead result;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(deviceBytes), 0xFF);
    std::uint32_t base = 0;
    const QByteArrayView text(file);
    qsizetype at = 0;
    int number = 0;
    // Lines may end in CR LF, LF or a lone CR; the text after the last end is a line too.
    while (at <= text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArrayView line = trimmed(text.sliced(at, end - at));
        ++number;
        // A CR directly followed by LF is skipped as one ending, so it does not count as two
        // lines; "\r\r\n" still yields one empty line that counts in number.
        at = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        // Blank lines (the end of the last line, an editor's empty last line) hold no record.
        if (line.isEmpty())
            continue;
        result.line = number;
        // Records the error together with the failing characters; the slice is clamped to the line
        // so that it never reaches past its end.
        auto fail = [&](IntelHexRead::Error error, qsizetype from, qsizetype count) {
            result.error = error;
            result.failedText = QString::fromLatin1(
                line.sliced(std::min(from, line.size()), std::min(count, line.size() - std::min(from, line.size()))));
            return result;
        };
        if (line[0] != ':')
            return fail(IntelHexRead::Error::NotARecord, 0, 1);
        const auto count = hexField(line, 1, 2);
        if (!count)
            return fail(IntelHexRead::Error::NotHex, 1, 2);
        const auto offset = hexField(line, 3, 4);
        if (!offset)
            return fail(IntelHexRead::Error::NotHex, 3, 4);
        const auto type = hexField(line, 7, 2);
        if (!type)
            return fail(IntelHexRead::Error::NotHex, 7, 2);
        // The byte count is two hex digits, at most 255, so the data always fits.
        std::array<std::uint8_t, 255> data{};
        std::uint32_t sum = *count + (*offset >> 8) + (*offset & 0xFF) + *type;
        for (qsizetype j = 0; j < static_cast<qsizetype>(*count); ++j) {
            const auto byte = hexField(line, 9 + 2 * j, 2);
            if (!byte)
                return fail(IntelHexRead::Error::NotHex, 9 + 2 * j, 2);
            data[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(*byte);
            sum += *byte;
        }
        const qsizetype checksumAt = 9 + 2 * static_cast<qsizetype>(*count);
        const auto checksum = hexField(line, checksumAt, 2);
        if (!checksum)
            return fail(IntelHexRead::Error::NotHex, checksumAt, 2);
        // For example, bytes summing to 0x1A3 need checksum 0x5D, because 0xA3 + 0x5D = 0x100.
        if (((sum + *checksum) & 0xFF) != 0)
            return fail(IntelHexRead::Error::BadChecksum, checksumAt, 2);
        switch (*type) {
        case Data: {
            const std::uint32_t address = base + *offset;
            // Only the record's first address is checked; its bytes past the device's end are
            // counted in bytesBeyondDevice rather than refused.
            if (address > static_cast<std::uint32_t>(deviceBytes - 1))
                return fail(IntelHexRead::Error::AddressTooHigh, 3, 4);
            for (std::size_t j = 0; j < *count; ++j) {
                if (address + j < image.size())
                    image[address + j] = data[j];
                else
                    ++result.bytesBeyondDevice;
            }
            break;
        }
        case ExtendedSegmentAddress:
        case ExtendedLinearAddress:
            if (*count != 2)
                return fail(IntelHexRead::Error::BadAddressRecord, 0, line.size());
            // The two bytes form a big-endian number that a segment record multiplies by 16 and a
            // linear record by 65536, e.g. 0x1000 as segment and 0x0001 as linear both give base
            // 0x10000.
            base = (static_cast<std::uint32_t>(data[0]) << 8 | data[1]) << (*type == ExtendedSegmentAddress ? 4 : 16);
            break;
        default:
            // End of file, start addresses and anything newer carry no memory bytes.
            break;
        }
    }
    // line is reset so that a successful read reports no failing line.
    result.line = 0;
    result.image = std::move(image);
    return result;
}

QString intelHexErrorText(const IntelHexRead& read)
{
    switch (read.error) {
    case IntelHexRead::Error::NotARecord:
    case IntelHexRead::Error::BadAddressRecord:
        return QStringLiteral("Invalid Hex File");
    case IntelHexRead::Error::AddressTooHigh:
        return QStringLiteral("Invalid Hex File Address");
    case IntelHexRead::Error::BadChecksum:
        return QStringLiteral("Invalid Hex File: wrong checksum in line %1").arg(read.line);
    case IntelHexRead::Error::None:
    case IntelHexRead::Error::NotHex:
        break;
    }
    return {};
}

QString intelHexBeyondText(const IntelHexRead& read)
{
    // No text when every byte was loaded; a single byte gets the singular wording.
    if (read.bytesBeyondDevice == 0)
        return {};
    return read.bytesBeyondDevice == 1
        ? QStringLiteral("1 byte beyond the device's last address was not loaded")
        : QStringLiteral("%1 bytes beyond the device's last address were not loaded").arg(read.bytesBeyondDevice);
}

}  // namespace tw

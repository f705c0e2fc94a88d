/*
 * Converts between a flat byte image and Intel HEX text. writeIntelHex emits 16-byte data records
 * with a 16-bit offset, skips rows that are all 0xFF and ends with the end-of-file record.
 * readIntelHex starts from an all-0xFF image of deviceBytes and checks each record's fields as
 * hex. It places data records at the current base plus their offset and updates that base from
 * segment and linear address records. On the first bad line it returns the error, the line's
 * number and the failing text; on success line is 0 and image holds the bytes.
 */
#include "memory/intel_hex.h"

#include <QList>
#include <optional>

namespace tw {

namespace {

QByteArray hexByte(std::uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray text(2, '0');
    // High nibble first, in upper case: 0x3C gives "3C".
    text[0] = digits[value >> 4];
    text[1] = digits[value & 0x0F];
    return text;
}

// The characters from..from+count of a line read as hex; nothing when they are
// not all there or not all hex digits.
std::optional<std::uint32_t> hexField(const QByteArray& line, int from, int count)
{
    // A line too short for the field fails here, before any character is read.
    if (line.size() < from + count)
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = line[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        // Digits accumulate most significant first: "1A0" gives (1 × 16 + 10) × 16 + 0 = 416.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

enum RecordType : std::uint32_t {
    Data = 0x00,
    ExtendedSegmentAddress = 0x02,
    ExtendedLinearAddress = 0x04,
};

}  // namespace

QByteArray writeIntelHex(std::span<const std::uint8_t> bytes)
{
    QByteArray out;
    // Only whole 16-byte rows are written. A row of all 0xFF is left out, since reading fills
    // every byte that is not listed with 0xFF.
    for (std::size_t row = 0; row + 16 <= bytes.size(); row += 16) {
        const auto data = bytes.subspan(row, 16);
        bool erased = true;
        for (std::uint8_t b : data)
            erased = erased && b == 0xFF;
        if (erased)
            continue;
        // The sum covers the count, both offset bytes, the zero type and the data, and its negated
        // low byte is written, so the record's bytes sum to 0 mod 256. Row 0x0120 starts at 0x10 +
        // 0x01 + 0x20.
        std::uint32_t sum = 0x10 + ((row >> 8) & 0xFF) + (row & 0xFF);
        out += ':' + hexByte(0x10) + hexByte(static_cast<std::uint8_t>(row >> 8))
            + hexByte(static_cast<std::uint8_t>(row)) + hexByte(0x00);
        for (std::uint8_t b : data) {
            out += hexByte(b);
            sum += b;
        }
        out += hexByte(static_cast<std::uint8_t>(-sum)) + "\r\n";
    }
    // The end-of-file record is written even when every row was skipped.
    out += ":00000001FF\r\n";
    return out;
}

IntelHexRead readIntelHex(const QByteArray& file, int deviceBytes)
{
    IntelHexRead result;
    // Bytes that no data record names stay 0xFF.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(deviceBytes), 0xFF);
    std::uint32_t base = 0;
    // Lines may end in CR LF, LF or a lone CR.
    QByteArray text = file;
    // CR LF is folded first, so it becomes one line break and not two.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].trimmed();
        // Blank lines (the end of the last line, an editor's empty last line) hold no record.
        if (line.isEmpty())
            continue;
        // Blank lines still count, so the number matches an editor's line numbering.
        result.line = static_cast<int>(n + 1);
        // failedText is only the failing field, for example the two count characters.
        auto fail = [&](IntelHexRead::Error error, int from, int count) {
            result.error = error;
            result.failedText = QString::fromLatin1(line.mid(from, count));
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
        std::vector<std::uint8_t> data;
        // A line shorter than its count announces fails NotHex at the first missing byte.
        for (int j = 0; j < static_cast<int>(*count); ++j) {
            const auto byte = hexField(line, 9 + 2 * j, 2);
            if (!byte)
                return fail(IntelHexRead::Error::NotHex, 9 + 2 * j, 2);
            data.push_back(static_cast<std::uint8_t>(*byte));
        }
        switch (*type) {
        case Data: {
            const std::uint32_t address = base + *offset;
            // Only the record's first address is checked against the device; the copy loop stops
            // at the image's end.
            if (address > static_cast<std::uint32_t>(deviceBytes - 1))
                return fail(IntelHexRead::Error::AddressTooHigh, 3, 4);
            for (std::size_t j = 0; j < data.size() && address + j < image.size(); ++j)
                image[address + j] = data[j];
            break;
        }
        case ExtendedSegmentAddress:
        case ExtendedLinearAddress:
            if (data.size() != 2)
                return fail(IntelHexRead::Error::BadAddressRecord, 0, static_cast<int>(line.size()));
            // Segment records shift their value left by 4 and linear ones by 16: segment 0x1000
            // and linear 0x0001 both give base 0x10000.
            base = (static_cast<std::uint32_t>(data[0]) << 8 | data[1]) << (*type == ExtendedSegmentAddress ? 4 : 16);
            break;
        default:
            // End of file, start addresses and anything newer carry no memory bytes.
            break;
        }
    }
    // line returns to 0 to mark success.
    result.line = 0;
    result.image = std::move(image);
    return result;
}

}  // namespace tw

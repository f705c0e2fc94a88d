/*
 * Packs the five messages and the sequence into one fixed record of length-prefixed Latin-1
 * fields, and reads them back. Each field is a length byte followed by at most size − 1
 * characters, and bytes left unused stay zero. Writing always uses kCurrent. Reading picks the
 * Format whose magic matches the first nine bytes.
 */
#include "formats/universal_record.h"

namespace tw::universal {

namespace {

void putText(QByteArray& record, int offset, int size, const QString& text)
{
    // Text that does not fit is cut off, so a 4-byte address field keeps at most three characters.
    const QByteArray bytes = text.toLatin1().left(size - 1);
    record[offset] = static_cast<char>(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        record[offset + 1 + i] = bytes[i];
}

std::optional<QString> getText(const QByteArray& record, int offset, int size)
{
    const int length = static_cast<unsigned char>(record[offset]);
    // A length that overruns its field marks the record as damaged, so nothing is read into the
    // next field.
    if (length > size - 1)
        return std::nullopt;
    return QString::fromLatin1(record.mid(offset + 1, length));
}

struct Format {
    const char* magic;
    int size;
    int stride;      // bytes from one message to the next
    int bodySize;    // the body field, with its length byte
    int sequenceAt;
    int sequenceSize;
};

// Each message takes 4 + 4 + body bytes, which is the stride (8 + 47 = 55). The fifth message ends
// at 9 + 4 × 55 + 55 = 284, where the sequence starts. 284 + 12 leaves four zero bytes of the 300.
constexpr Format kCurrent{"Univers02", kRecordSize, 55, 47, 284, 12};
constexpr Format kOld{"Universal", kOldRecordSize, 43, 35, 224, 16};

}  // namespace

QByteArray writeRecord(const UniversalData& data)
{
    QByteArray record(kRecordSize, '\0');
    record.replace(0, 9, kCurrent.magic);
    for (int g = 0; g < 5; ++g) {
        const int base = 9 + kCurrent.stride * g;
        const Message& m = data.messages[static_cast<std::size_t>(g)];
        putText(record, base, 4, m.address);
        putText(record, base + 4, 4, m.direction);
        putText(record, base + 8, kCurrent.bodySize, m.body);
    }
    putText(record, kCurrent.sequenceAt, kCurrent.sequenceSize, data.sequence);
    return record;
}

std::optional<UniversalData> readRecord(const QByteArray& bytes)
{
    const QByteArray magic = bytes.left(9);
    const Format* format = magic == kCurrent.magic ? &kCurrent : magic == kOld.magic ? &kOld : nullptr;
    if (!format || bytes.size() < format->size)
        return std::nullopt;
    UniversalData data;
    for (int g = 0; g < 5; ++g) {
        const int base = 9 + format->stride * g;
        const auto address = getText(bytes, base, 4);
        const auto direction = getText(bytes, base + 4, 4);
        const auto body = getText(bytes, base + 8, format->bodySize);
        if (!address || !direction || !body)
            return std::nullopt;
        data.messages[static_cast<std::size_t>(g)] = {*address, *direction, *body};
    }
    const auto sequence = getText(bytes, format->sequenceAt, format->sequenceSize);
    if (!sequence)
        return std::nullopt;
    data.sequence = *sequence;
    return data;
}

}  // namespace tw::universal

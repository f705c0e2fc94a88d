/*
 * Writes a Record as the magic text without its terminator, then the address byte and the five
 * register bytes, and reads that same layout back.
 */
#include "formats/saa1064_file.h"

namespace tw::saa1064 {

namespace {
// sizeof counts the terminating zero, so this is 15, and 15 + 1 + 5 bytes make the 21 of
// kRecordSize.
constexpr int kMagicSize = sizeof(kMagic) - 1;
}

QByteArray writeRecord(const Record& record)
{
    QByteArray bytes(kMagic, kMagicSize);
    bytes.append(static_cast<char>(record.address));
    for (std::uint8_t value : record.registers)
        bytes.append(static_cast<char>(value));
    return bytes;
}

std::optional<Record> readRecord(const QByteArray& bytes)
{
    if (bytes.size() < kRecordSize || !bytes.startsWith(QByteArray::fromRawData(kMagic, kMagicSize)))
        return std::nullopt;
    Record record;
    record.address = static_cast<std::uint8_t>(bytes[kMagicSize]);
    for (std::size_t i = 0; i < record.registers.size(); ++i)
        record.registers[i] = static_cast<std::uint8_t>(bytes[kMagicSize + 1 + static_cast<int>(i)]);
    return record;
}

} // namespace tw::saa1064

#pragma once
// The SAA1064 data file: one 21-byte record, the text "SAA1064datafile", the
// slave address, the control byte and the four digit bytes.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

namespace tw::saa1064 {

inline constexpr int kRecordSize = 21;
inline constexpr char kMagic[] = "SAA1064datafile"; // 15 characters, stored without a terminator

struct Record {
    std::uint8_t address = 0x70;
    // The control register, then digits 1 to 4: the order of their sub-addresses.
    std::array<std::uint8_t, 5> registers {};
};

[[nodiscard]] QByteArray writeRecord(const Record& record);
// Nothing for a file shorter than the record or with another header.
[[nodiscard]] std::optional<Record> readRecord(const QByteArray& bytes);

} // namespace tw::saa1064

/*
 * Holds the constant table of EEPROM sizes and the lookups that find a row by its menu item or by
 * its byte count. It also provides helpers for hex address texts and part names. The table has
 * static storage, so the pointers and spans handed out stay valid for the whole run. Small-window
 * rows build their seven range texts through smallRanges, and large-window rows spell them out.
 */
#include "memory/eeprom_geometry.h"

namespace tw {

namespace {

// The small window offers pages up to 32 bytes and the large one up to 128; pageSizes chooses
// between these two lists.
constexpr std::array<int, 4> kSmallPageSizes{1, 8, 16, 32};
constexpr std::array<int, 6> kLargePageSizes{1, 8, 16, 32, 64, 128};

constexpr std::array<std::uint8_t, 8> kEveryBase{0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xAA, 0xAC, 0xAE};
// A part with 2, 4 or 8 blocks answers at that many consecutive addresses, so only
// the bases that leave room for its blocks are offered.
constexpr std::array<std::uint8_t, 8> kTwoBlockBases{0xA0, 0xA4, 0xA8, 0xAC};
// Only the first baseAddressCount entries are offered; the zero entries after them are never read.
constexpr std::array<std::uint8_t, 8> kFourBlockBases{0xA0, 0xA8};
constexpr std::array<std::uint8_t, 8> kEightBlockBases{0xA0};

constexpr EepromWindow S = EepromWindow::Small;
constexpr EepromWindow L = EepromWindow::Large;

// The small window's range edits all take the same number of digits.
constexpr RangeEdits smallRanges(int len, const char* to, const char* end, const char* target, const char* last)
{
    const char* zero = len == 1 ? "0" : len == 2 ? "00" : "000";
    // The order follows RangeEdits, and the fill value is always "FF". For 256 bytes this gives a
    // fill from 00 to FF and a copy of 00–7F onto 80–FF, so the target end equals end + target −
    // start.
    return {{zero, len}, {to, len}, {"FF", 2}, {zero, len}, {end, len}, {target, len}, {last, len}};
}

constexpr std::array kSizes{
    EepromSize{"mnu16Byte", S, 16, 1, 1, "16 Byte (128 bit) EEPROM", kEveryBase, 8, 1, 10,
               smallRanges(1, "F", "7", "8", "F"), "000", 3, 21},
    EepromSize{"mnu1K", S, 128, 1, 1, "128 Byte (1024 bit) EEPROM", kEveryBase, 8, 8, 10,
               smallRanges(2, "7F", "3F", "40", "7F"), "000", 3, 21},
    EepromSize{"mnu2K", S, 256, 1, 1, "256 Byte (2048 bit) EEPROM", kEveryBase, 8, 8, 10,
               smallRanges(2, "FF", "7F", "80", "FF"), "000", 3, 21},
    EepromSize{"mnu4K", S, 512, 1, 2, "512 Byte (4096 bit) EEPROM", kTwoBlockBases, 4, 8, 10,
               smallRanges(3, "1FF", "0FF", "100", "1FF"), "000", 3, 21},
    EepromSize{"mnu8K", S, 1024, 1, 4, "1024 Byte (8192 bit) EEPROM", kFourBlockBases, 2, 8, 10,
               smallRanges(3, "3FF", "1FF", "200", "3FF"), "000", 3, 21},
    EepromSize{"mnu16K", S, 2048, 1, 8, "2048 Byte (16384 bit) EEPROM", kEightBlockBases, 1, 8, 10,
               smallRanges(3, "7FF", "3FF", "400", "7FF"), "000", 3, 21},
    EepromSize{"mnu4Kx8", L, 4096, 2, 1, "4096 Byte (32768 bit) EEPROM", kEveryBase, 8, 8, 5,
               {{"0", 3}, {"FFF", 3}, {"FF", 2}, {"000", 3}, {"7FF", 4}, {"800", 3}, {"FFF", 3}}, "000", 4, 28},
    EepromSize{"mnu8Kx8", L, 8192, 2, 1, "8192 Byte (64K bit) EEPROM", kEveryBase, 8, 8, 5,
               {{"0", 4}, {"1FFF", 4}, {"FF", 2}, {"0000", 4}, {"FFF", 4}, {"1000", 4}, {"1FFF", 4}}, "0000", 4, 28},
    EepromSize{"mnu16Kx8", L, 16384, 2, 1, "16384 Byte (128K bit) EEPROM", kEveryBase, 8, 8, 5,
               {{"0", 4}, {"3FFF", 4}, {"FF", 2}, {"0000", 4}, {"1FFF", 4}, {"2000", 4}, {"3FFF", 4}}, "000", 4, 28},
    EepromSize{"mnu32Kx8", L, 32768, 2, 1, "32768 Byte (256K bit) EEPROM", kEveryBase, 8, 8, 5,
               {{"0", 4}, {"7FFF", 4}, {"FF", 2}, {"0000", 4}, {"3FFF", 4}, {"4000", 4}, {"7FFF", 4}}, "000", 4, 28},
    EepromSize{"mnu64Kx8", L, 65536, 2, 1, "65536 Byte (512K bit) EEPROM", kEveryBase, 8, 8, 5,
               {{"0", 4}, {"FFFF", 4}, {"FF", 2}, {"0000", 4}, {"7FFF", 4}, {"8000", 4}, {"FFFF", 4}}, "000", 4, 28},
};

}  // namespace

// Formats only the offered bases: the two-block row gives "A0", "A4", "A8", "AC".
QStringList EepromSize::addressTexts() const
{
    QStringList texts;
    for (int i = 0; i < baseAddressCount; ++i)
        texts << hexAddressText(baseAddresses[static_cast<std::size_t>(i)], 2);
    return texts;
}

std::span<const int> EepromSize::pageSizes() const
{
    if (window == EepromWindow::Small)
        return kSmallPageSizes;
    return kLargePageSizes;
}

std::span<const EepromSize> eepromSizes()
{
    return kSizes;
}

// An exact, case-sensitive match on the item name; nullptr when no row names that item.
const EepromSize* eepromSizeForMenuItem(const QString& menuItem)
{
    for (const EepromSize& size : kSizes)
        if (menuItem == QLatin1String(size.menuItem))
            return &size;
    return nullptr;
}

// Every row has a different byte count, so at most one row matches; nullptr for a size the table
// lacks.
const EepromSize* eepromSizeForBytes(int bytes)
{
    for (const EepromSize& size : kSizes)
        if (size.bytes == bytes)
            return &size;
    return nullptr;
}

QString hexAddressText(int value, int digits)
{
    // The width is a minimum, not a limit: (255, 3) gives "0FF" and (0x1FFF, 2) gives "1FFF".
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}


QString eepromPartName(int bytes)
{
    // This is integer division: 256 bytes give 2048 / 1024 = 2, so "24C02", and 65536 bytes give
    // 512, so "24C512".
    const int kilobits = bytes * 8 / 1024;  // 16 bytes are less than one: "24C00"
    return QStringLiteral("24C%1").arg(kilobits, 2, 10, QLatin1Char('0'));
}

}  // namespace tw

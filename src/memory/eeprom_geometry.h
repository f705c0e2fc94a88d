#pragma once
// The eleven serial EEPROM sizes of the Device ▸ EEPROM submenu as one table:
// everything the two EEPROM windows set up from the menu item that opened them
// (rows, block layout, offered base addresses, page sizes, write time, the
// range edits' initial texts and lengths). Both windows read it; neither keeps
// a copy of its own.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

namespace tw {

// TfrmSmallEE takes a one-byte word address (16 B to 2 KB), TfrmEEPROM two bytes.
enum class EepromWindow { Small, Large };

// The initial text of a range edit and how many characters the user may type.
struct RangeEdit {
    const char* text;
    int maxLength;
};

// The range edits in the order fill from, fill to, fill with, copy start, copy
// end, target start, target end. The two windows name them differently
// (edtFrom / edtFillFrom ...); the texts are the same idea.
struct RangeEdits {
    RangeEdit fillFrom, fillTo, fillWith, copyStart, copyEnd, targetStart, targetEnd;
};

struct EepromSize {
    const char* menuItem;  // "mnu16Byte": the Device menu item that opens it
    EepromWindow window;
    int bytes;
    int wordAddressBytes;  // 1: block bits travel in the slave address; 2: none
    int blocks;            // 256-byte blocks addressed as A + 2 × b (1 when no block bits)
    const char* caption;   // "16 Byte (128 bit) EEPROM"
    std::array<std::uint8_t, 8> baseAddresses;  // offered in the Address item
    int baseAddressCount;
    int initialPageSize;
    int initialWriteTimeMs;
    RangeEdits ranges;
    const char* initialByteAddress;  // lblWordAddress before the first click
    int byteAddressDigits;           // at least this many digits in address texts
    int rowHeaderWidth;              // pixels of the hex grid's row index column

    [[nodiscard]] int dataRows() const { return bytes / 16; }
    [[nodiscard]] int maxAddress() const { return bytes - 1; }
    [[nodiscard]] int blockBytes() const { return bytes / blocks; }
    // "A0", "A4", ... as the Address item offers them.
    [[nodiscard]] QStringList addressTexts() const;
    [[nodiscard]] std::span<const int> pageSizes() const;
};

[[nodiscard]] std::span<const EepromSize> eepromSizes();
[[nodiscard]] const EepromSize* eepromSizeForMenuItem(const QString& menuItem);
[[nodiscard]] const EepromSize* eepromSizeForBytes(int bytes);

// The serial EEPROM part of a size: "24C00" for 16 bytes, "24C02" for 256,
// "24C512" for 65536 (kilobits after "24C", two digits at least).
[[nodiscard]] QString eepromPartName(int bytes);

// Address texts: upper-case hex, at least `digits` digits ("0FF", "7FF", "1FFF").
[[nodiscard]] QString hexAddressText(int value, int digits);

}  // namespace tw

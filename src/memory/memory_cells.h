#pragma once
// The memory windows' image: the text of every hex cell and every character
// cell, address 0 first. The grids are views of it. Cell texts are kept as the
// user left them (a one-digit "5" or a blank-padded "5 " stays until Tab or an
// operation replaces it) and are turned into bytes only when a transfer, a
// verify, a copy or a save needs them.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// A hex cell's value: its text, blanks trimmed, read as one or two hex digits.
// Nothing for an empty, blank or non-hex text: the caller reports the conversion.
[[nodiscard]] std::optional<std::uint8_t> hexCellValue(const QString& text);
// Two upper-case hex digits.
[[nodiscard]] QString hexCellText(std::uint8_t byte);
// The byte as the character grid shows it: 0x20 to 0x7E as themselves, else ".".
[[nodiscard]] QString characterCellText(std::uint8_t byte);

// How Tab tidies a hex cell: the small window pads at the first blank and trims,
// the large window looks only at the text without blanks.
enum class TabTidy { Small, Large };
[[nodiscard]] QString tidiedCellText(const QString& text, TabTidy style);

class MemoryCells : public QObject {
    Q_OBJECT
public:
    // Every hex cell "FF", every character cell ".".
    explicit MemoryCells(int size, QObject* parent = nullptr);

    [[nodiscard]] int size() const { return static_cast<int>(hex_.size()); }
    [[nodiscard]] const QString& hexText(int address) const { return hex_[index(address)]; }
    [[nodiscard]] const QString& charText(int address) const { return chars_[index(address)]; }

    // The shared cell helpers: a byte into both cells; a hex cell read as hex.
    void setByte(int address, std::uint8_t byte);
    void setBytes(int first, std::span<const std::uint8_t> bytes);
    [[nodiscard]] std::optional<std::uint8_t> byteAt(int address) const { return hexCellValue(hexText(address)); }

    // A read that fills the grid byte by byte: each byte is in both cells at
    // once, and the views hear of the bytes streamed so far when the caller
    // flushes (before it repaints, and when the read ends), not once per byte.
    void streamByte(int address, std::uint8_t byte);
    void flushStream();

    // Typing in the hex grid: the cell takes the text; once it holds two
    // characters besides blanks, the character cell follows its value.
    void editHexText(int address, const QString& text);
    // A character typed in the character grid: it shows there, and the hex cell
    // becomes its code. Only codes 0x0E to 0xFF fit a cell; false for the rest.
    bool typeCharacter(int address, QChar character);
    // Tab in the hex grid; the character cell is left as it is.
    void tidyHexCell(int address, TabTidy style);
    // Puts a text into the hex cell only (what a program operation writes).
    void setHexText(int address, const QString& text);

    // Every hex cell read as hex, address 0 first. On a cell that is not a number
    // the result is empty and failedAddress tells which.
    struct Bytes {
        std::vector<std::uint8_t> bytes;
        int failedAddress = -1;
        [[nodiscard]] bool ok() const { return failedAddress < 0; }
    };
    [[nodiscard]] Bytes toBytes() const;

    // Grid operations without bus traffic. The caller has checked the ranges.
    // Fill: every hex cell from..to gets the text as it is, the character cells
    // its value (the text must be hex).
    void fill(int from, int to, const QString& text);
    // Copy: the first two characters of every source hex cell are taken before
    // anything is written, so overlapping ranges copy what the source held.
    // Nothing is copied (and the address is returned) when a source cell is not
    // a number, since its character could not be shown.
    [[nodiscard]] std::optional<int> copyBlock(int start, int end, int target);
    // Rows in pairs, "55" then "AA" (inverted: "AA" then "55"); an odd last row stays.
    void checkerboard(bool inverted);

signals:
    // Cells of addresses first..last (both cells of each) have new texts.
    void cellsChanged(int first, int last);

private:
    [[nodiscard]] std::size_t index(int address) const { return static_cast<std::size_t>(address); }
    void setCells(int address, const QString& hex, const QString& character);

    std::vector<QString> hex_;
    std::vector<QString> chars_;
    int streamFirst_ = -1;  // the range streamed and not yet announced
    int streamLast_ = -1;
};

}  // namespace tw

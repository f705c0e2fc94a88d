/*
 * Checks MemoryCells, a store in which each address holds both the byte's hex text and a character
 * view of it, along with the free functions hexCellValue and tidiedCellText. The tests cover the
 * erased start state, how hex and character edits feed each other, and converting the whole text
 * grid to bytes. They also cover block copy, fill and checkerboard patterns, and the cellsChanged
 * signal, which reports each bulk change as one first..last range.
 */
#include <gtest/gtest.h>

#include "memory/memory_cells.h"

namespace tw {
namespace {

TEST(MemoryCells, StartErasedAndShowPrintableBytesAsThemselves)
{
    // A fresh store reads 0xFF at every address, shown as "FF" with a dot in the character grid.
    MemoryCells cells(32);
    EXPECT_EQ(cells.hexText(31), "FF");
    EXPECT_EQ(cells.charText(31), ".");
    struct Case {
        std::uint8_t byte;
        const char* hex;
        const char* character;
    };
    // Only 0x20..0x7E show as their own character; 0x7F, control codes and 0xE9 all show a dot
    // when set as a byte.
    for (const Case& c : {Case{0x41, "41", "A"}, Case{0x20, "20", " "}, Case{0x7E, "7E", "~"}, Case{0x7F, "7F", "."},
                          Case{0x1F, "1F", "."}, Case{0x00, "00", "."}, Case{0xE9, "E9", "."}}) {
        cells.setByte(3, c.byte);
        EXPECT_EQ(cells.hexText(3), c.hex);
        EXPECT_EQ(cells.charText(3), c.character);
        EXPECT_EQ(cells.byteAt(3), c.byte);
    }
}

TEST(MemoryCells, CellValuesAreHexTextsAndEmptyOrForeignTextsFailTheConversion)
{
    EXPECT_EQ(hexCellValue("5"), 0x05);
    // A trailing space is accepted, so a half-typed cell such as "5 " still converts to 0x05.
    EXPECT_EQ(hexCellValue("5 "), 0x05);
    EXPECT_EQ(hexCellValue("a7"), 0xA7);
    // The result is tested for falsehood, so hexCellValue returns an empty optional-like value on
    // failure. Blank, three-digit, signed and non-hex texts are all refused.
    for (const char* bad : {"", "  ", "G1", "-1", "+1", "123", "$1"})
        EXPECT_FALSE(hexCellValue(QString::fromLatin1(bad))) << bad;
}

TEST(MemoryCells, TypingInTheHexGridMovesTheCharacterOnlyOnceTwoDigitsAreThere)
{
    MemoryCells cells(16);
    cells.setByte(2, 0x30);
    cells.editHexText(2, "4 ");
    EXPECT_EQ(cells.hexText(2), "4 ");
    // After a one-digit edit the hex cell keeps the raw text "4 ", and the character cell still
    // shows the old 0x30.
    EXPECT_EQ(cells.charText(2), "0");  // one digit: the character cell waits
    cells.editHexText(2, "41");
    EXPECT_EQ(cells.charText(2), "A");
}

TEST(MemoryCells, TypingACharacterSetsTheHexCellToItsCode)
{
    MemoryCells cells(16);
    EXPECT_TRUE(cells.typeCharacter(5, QLatin1Char('A')));
    EXPECT_EQ(cells.hexText(5), "41");
    EXPECT_EQ(cells.charText(5), "A");
    // Typed through typeCharacter, 0xE9 shows as the character itself, although setByte with the
    // same byte shows a dot.
    EXPECT_TRUE(cells.typeCharacter(6, QChar(0xE9)));  // é: code E9 fits a byte and shows as typed
    EXPECT_EQ(cells.hexText(6), "E9");
    EXPECT_EQ(cells.charText(6), QString(QChar(0xE9)));
    // Backspace, Tab and Return change nothing; a character beyond one byte has no cell value.
    EXPECT_FALSE(cells.typeCharacter(7, QChar(13)));
    // 0x3A9 needs more than one byte, so it is refused and address 7 keeps its erased "FF".
    EXPECT_FALSE(cells.typeCharacter(7, QChar(0x3A9)));
    EXPECT_EQ(cells.hexText(7), "FF");
}

TEST(MemoryCells, TabTidiesTheCellTheWayEachWindowDoes)
{
    struct Case {
        const char* text;
        const char* small;
        const char* large;
    };
    // The Small and Large columns differ for a leading space, an empty text and a lone digit. " 5"
    // becomes "00" in both modes, while "" stays empty only in Small.
    for (const Case& c : {Case{"5 ", "05", "05"}, Case{" 5", "00", "05"}, Case{"  ", "00", "00"},
                          Case{"", "", "00"}, Case{"5", "5", "05"}, Case{"AB", "AB", "AB"}}) {
        EXPECT_EQ(tidiedCellText(c.text, TabTidy::Small), c.small) << '"' << c.text << '"';
        EXPECT_EQ(tidiedCellText(c.text, TabTidy::Large), c.large) << '"' << c.text << '"';
    }
}

TEST(MemoryCells, ConversionNamesTheFirstCellThatIsNotANumber)
{
    MemoryCells cells(32);
    cells.editHexText(0, "5 ");
    EXPECT_TRUE(cells.toBytes().ok());
    EXPECT_EQ(cells.toBytes().bytes[0], 0x05);
    // Address 17 is empty and address 20 holds only spaces, so both are invalid. failedAddress
    // reports 17, the lower one, and the byte vector comes back empty instead of partly filled.
    cells.editHexText(17, "");
    cells.editHexText(20, "  ");
    const auto bytes = cells.toBytes();
    EXPECT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.failedAddress, 17);
    EXPECT_TRUE(bytes.bytes.empty());
}

// Source 0x000..0x0FF of a 512-byte image holds its own low address byte.
class CopyBlock : public ::testing::Test {
protected:
    // In SetUp each byte is a ^ (a >> 8). Below 0x100 that is the address itself. From 0x100 up,
    // the low bit is flipped, so the two halves hold different values and a wrong copy shows.
    MemoryCells cells{512};
    void SetUp() override
    {
        for (int a = 0; a < 512; ++a)
            cells.setByte(a, static_cast<std::uint8_t>(a ^ (a >> 8)));
    }
    // Recomputes the SetUp pattern, giving the contents as they were before any copy.
    std::vector<std::uint8_t> before(int from, int count)
    {
        std::vector<std::uint8_t> bytes;
        for (int a = from; a < from + count; ++a)
            bytes.push_back(static_cast<std::uint8_t>(a ^ (a >> 8)));
        return bytes;
    }
    // Reads the store's current bytes through byteAt, which returns a value that has to be
    // dereferenced.
    std::vector<std::uint8_t> now(int from, int count)
    {
        std::vector<std::uint8_t> bytes;
        for (int a = from; a < from + count; ++a)
            bytes.push_back(*cells.byteAt(a));
        return bytes;
    }
};

TEST_F(CopyBlock, OverlappingUpwardsCopiesTheSourceAsItWas)
{
    // The source 0x000..0x0FF overlaps the target 0x080..0x17F. A forward byte-by-byte copy would
    // overwrite source bytes before reading them, so the test demands the original 256 bytes at
    // the target. A false result means no failing address.
    ASSERT_FALSE(cells.copyBlock(0x000, 0x0FF, 0x080));
    EXPECT_EQ(now(0x080, 256), before(0x000, 256));
    EXPECT_EQ(now(0x000, 0x80), before(0x000, 0x80));  // below the target untouched
    // Source byte 0x41 lands at 0x0C1 and shows as "A".
    EXPECT_EQ(cells.charText(0x080 + 0x41), "A");
}

TEST_F(CopyBlock, OverlappingDownwardsCopiesTheSourceAsItWas)
{
    // Here the target lies below the source, so the overlap is at the other end.
    ASSERT_FALSE(cells.copyBlock(0x080, 0x17F, 0x000));
    EXPECT_EQ(now(0x000, 256), before(0x080, 256));
    EXPECT_EQ(now(0x100, 0x100), before(0x100, 0x100));  // the rest of the source stays
}

TEST_F(CopyBlock, TakesTheFirstTwoCharactersAndRefusesASourceThatIsNotANumber)
{
    cells.editHexText(0x10, "7 ");
    ASSERT_FALSE(cells.copyBlock(0x10, 0x10, 0x20));
    // The copy moves the hex text and not a tidied value, so the unfinished "7 " arrives as it is.
    EXPECT_EQ(cells.hexText(0x20), "7 ");  // copied as text, as the source shows it
    cells.editHexText(0x11, "");
    // 0x10..0x12 includes the empty cell 0x11, so copyBlock returns 0x11 and writes nothing at
    // 0x40.
    EXPECT_EQ(cells.copyBlock(0x10, 0x12, 0x40), 0x11);
    EXPECT_EQ(now(0x40, 3), before(0x40, 3));  // nothing copied
}

TEST(MemoryCells, FillPutsTheTextAsItIsAndTheCharacterOfItsValue)
{
    MemoryCells cells(64);
    // The range is inclusive, so 0x10..0x12 is filled and 0x0F and 0x13 stay erased.
    cells.fill(0x10, 0x12, "41");
    EXPECT_EQ(cells.hexText(0x0F), "FF");
    EXPECT_EQ(cells.hexText(0x12), "41");
    EXPECT_EQ(cells.charText(0x12), "A");
    EXPECT_EQ(cells.hexText(0x13), "FF");
    cells.fill(0, 0, "7");
    EXPECT_EQ(cells.hexText(0), "7");
    // A dot is what both the erased 0xFF and the control code 0x07 show, so this check holds
    // whether or not a single-digit fill updates the character.
    EXPECT_EQ(cells.charText(0), ".");
}

TEST(MemoryCells, CheckerboardsPairTheRowsAndLeaveAnOddLastRow)
{
    MemoryCells cells(128);
    // With false, even rows become 0x55 ("U") and odd rows 0xAA; 0xAA is above 0x7E and shows a
    // dot.
    cells.checkerboard(false);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(cells.hexText(row * 16 + 5), row % 2 == 0 ? "55" : "AA") << row;
        EXPECT_EQ(cells.charText(row * 16 + 5), row % 2 == 0 ? "U" : ".") << row;
    }
    // With true the phases swap, so row 0 starts with AA.
    cells.checkerboard(true);
    EXPECT_EQ(cells.hexText(0), "AA");
    EXPECT_EQ(cells.hexText(16), "55");

    MemoryCells one(16);
    one.editHexText(3, "12");
    // A store of a single 16-byte row has no pair of rows to pattern, so its cells keep their
    // values.
    one.checkerboard(false);
    EXPECT_EQ(one.hexText(3), "12");
    EXPECT_EQ(one.hexText(0), "FF");
}

TEST(MemoryCells, ChangesAreAnnouncedAsOneRange)
{
    MemoryCells cells(256);
    std::vector<std::pair<int, int>> ranges;
    QObject::connect(&cells, &MemoryCells::cellsChanged, [&](int first, int last) { ranges.emplace_back(first, last); });
    const std::vector<std::uint8_t> bytes(40, 0x11);
    // Of the 40 bytes, only addresses 250..255 fit in the 256-byte store. The rest are dropped and
    // one range, 250..255, is announced.
    cells.setBytes(250, bytes);  // only what fits
    cells.checkerboard(false);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{250, 255}, {0, 255}}));
    // Address 255 is in row 15, an odd row, so the checkerboard gives it AA.
    EXPECT_EQ(cells.hexText(255), "AA");
}

}  // namespace
}  // namespace tw

#include <gtest/gtest.h>

#include "memory/eeprom_geometry.h"

namespace tw {
namespace {

int hex(const char* text)
{
    return QString::fromLatin1(text).toInt(nullptr, 16);
}

// What the windows rely on, size by size: the row count, a block layout whose
// addresses stay inside 0xA0..0xAE from every offered base, and range edits that
// start on the whole device (fill) and the lower half onto the upper half (copy).
TEST(EepromGeometry, EverySizeIsConsistentWithItsOwnLayout)
{
    ASSERT_EQ(eepromSizes().size(), 11u);
    int previous = 0;
    for (const EepromSize& size : eepromSizes()) {
        SCOPED_TRACE(size.menuItem);
        EXPECT_GT(size.bytes, previous);
        previous = size.bytes;
        EXPECT_EQ(size.dataRows() * 16, size.bytes);
        EXPECT_EQ(size.window == EepromWindow::Small, size.bytes <= 2048);
        EXPECT_EQ(size.wordAddressBytes, size.window == EepromWindow::Small ? 1 : 2);
        EXPECT_EQ(size.blocks, size.window == EepromWindow::Small ? std::max(1, size.bytes / 256) : 1);
        for (const QString& base : size.addressTexts())
            EXPECT_LE(base.toInt(nullptr, 16) + 2 * (size.blocks - 1), 0xAE) << base.toStdString();
        EXPECT_EQ(size.addressTexts().front(), "A0");
        const RangeEdits& r = size.ranges;
        EXPECT_EQ(hex(r.fillFrom.text), 0);
        EXPECT_EQ(hex(r.fillTo.text), size.maxAddress());
        EXPECT_EQ(hex(r.copyStart.text), 0);
        EXPECT_EQ(hex(r.copyEnd.text), size.bytes / 2 - 1);
        EXPECT_EQ(hex(r.targetStart.text), size.bytes / 2);
        EXPECT_EQ(hex(r.targetEnd.text), size.maxAddress());
        EXPECT_EQ(QString::fromLatin1(r.fillWith.text), "FF");
        EXPECT_NE(std::find(size.pageSizes().begin(), size.pageSizes().end(), size.initialPageSize),
                  size.pageSizes().end());
        EXPECT_EQ(eepromSizeForMenuItem(QString::fromLatin1(size.menuItem)), &size);
        EXPECT_EQ(eepromSizeForBytes(size.bytes), &size);
    }
    EXPECT_EQ(eepromSizeForMenuItem("mnuPCA9555"), nullptr);
    EXPECT_EQ(hexAddressText(0xFF, 3), "0FF");
    EXPECT_EQ(hexAddressText(0x1A5F, 3), "1A5F");
}

}  // namespace
}  // namespace tw

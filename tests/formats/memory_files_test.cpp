/*
 * Covers byte-exact layouts and reading back for four device memory file formats and a plain
 * binary. The formats are a small EEPROM file with a 24-byte header, a large one with a 26-byte
 * header and a 16-bit size field, and the PCA9500 and PCF8570 files. Each reader reports TooShort
 * when the file holds fewer bytes than its header declares. Readers that check their header report
 * WrongHeader. A last test fills the disk half-way through saveWholeFile and checks that the old
 * file survives.
 */
#include <gtest/gtest.h>

#include "formats/file_io.h"
#include "formats/memory_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace tw {
namespace {

// i*7+3 gives distinct first bytes (3, 10, ...) that the layout tests can find at the start of the
// data.
std::vector<std::uint8_t> counting(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Builds expected byte sequences from ints so values of 0x80 and above can be written as numbers.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST(SmallMemFile, LayoutIsHeaderAddressPageTimeSizeThenTheBytes)
{
    // The 24-byte header is the 18-character text, then address, page size, write time and byte
    // count. The time and count are two bytes each, little-endian, so 0x1234 is 34 12 and 16 is 10
    // 00. The data starts at 24 with 3 and 10.
    const QByteArray file = writeSmallMemFile({0xA4, 16, 0x1234, counting(16)});
    ASSERT_EQ(file.size(), 40);
    EXPECT_EQ(file.left(18), QByteArray("EEPROM_Data_File**"));
    EXPECT_EQ(file.mid(18, 6), bytesOf({0xA4, 16, 0x34, 0x12, 16, 0}));
    EXPECT_EQ(file.mid(24, 2), bytesOf({3, 10}));
    // 2048 data bytes plus the 24-byte header give 2072. The count 0x0800 is stored as 00 08.
    EXPECT_EQ(writeSmallMemFile({0xA0, 8, 10, counting(2048)}).size(), 2072);
    EXPECT_EQ(writeSmallMemFile({0xA0, 8, 10, counting(2048)}).mid(22, 2), bytesOf({0x00, 0x08}));
}

TEST(SmallMemFile, ReadsBackWhatWasWritten)
{
    const SmallMemFile written{0xA8, 32, 25, counting(1024)};
    const SmallMemRead read = readSmallMemFile(writeSmallMemFile(written));
    ASSERT_EQ(read.error, MemFileError::None);
    EXPECT_EQ(read.file.address, 0xA8);
    EXPECT_EQ(read.file.pageSize, 32);
    EXPECT_EQ(read.file.writeTimeMs, 25);
    EXPECT_EQ(read.file.data, written.data);
}

TEST(SmallMemFile, AFileShorterThanItsHeaderPromisesIsRefused)
{
    const QByteArray whole = writeSmallMemFile({0xA0, 8, 10, counting(256)});
    // The file is 280 bytes: 24 header bytes plus 256 data bytes. Size 24 is the header alone, and
    // 279 lacks only the last data byte.
    for (int size : {0, 10, 23, 24, 279})
        EXPECT_EQ(readSmallMemFile(whole.left(size)).error, MemFileError::TooShort) << size;
    EXPECT_EQ(readSmallMemFile(whole).error, MemFileError::None);
    EXPECT_EQ(readSmallMemFile(whole + "extra").file.data.size(), 256u);  // trailing bytes are not the device's
}

TEST(LargeMemFile, LayoutAndTheSizeFieldOf64K)
{
    // The header here is 26 bytes, so 4096 data bytes make 4122. From offset 18 come four two-byte
    // little-endian fields. The written address 0xA5 is stored as 0xA4, the count 0x1000 as 00 10,
    // and the page size 128 as 80 00.
    const QByteArray file = writeLargeMemFile({0xA5, 5, 128, counting(4096)});
    ASSERT_EQ(file.size(), 4122);
    EXPECT_EQ(file.mid(18, 8), bytesOf({0xA4, 0, 5, 0, 0x00, 0x10, 128, 0}));
    const QByteArray big = writeLargeMemFile({0xA0, 5, 8, counting(65536)});
    // 65536 does not fit 16 bits, so the size field wraps to 0. Only the device size passed to the
    // reader tells a full 64 KB apart from an empty file.
    EXPECT_EQ(big.mid(22, 2), bytesOf({0, 0}));
    const LargeMemRead in64 = readLargeMemFile(big, 65536);
    ASSERT_EQ(in64.error, MemFileError::None);
    EXPECT_EQ(in64.file.data.size(), 65536u);
    EXPECT_FALSE(in64.biggerThanDevice);
    // In a 4 KB window the 0 means no bytes at all, and no complaint.
    const LargeMemRead in4k = readLargeMemFile(big, 4096);
    EXPECT_TRUE(in4k.file.data.empty());
    EXPECT_FALSE(in4k.biggerThanDevice);
    // An 8192-byte file read for a 4096-byte device sets biggerThanDevice.
    EXPECT_TRUE(readLargeMemFile(writeLargeMemFile({0xA0, 5, 8, counting(8192)}), 4096).biggerThanDevice);
}

TEST(LargeMemFile, PageSizeComesBackByRange)
{
    struct Case {
        int stored, shown;
    };
    // Stored page sizes snap down to 8, 16, 32, 64 or 128. Values below 8, such as 0 and 1, and
    // values above 128, such as 129, give 8.
    for (const Case& c : {Case{0, 8}, Case{1, 8}, Case{8, 8}, Case{15, 8}, Case{16, 16}, Case{31, 16}, Case{32, 32},
                          Case{63, 32}, Case{64, 64}, Case{127, 64}, Case{128, 128}, Case{129, 8}})
        EXPECT_EQ(pageSizeFromLargeFile(c.stored), c.shown) << c.stored;
    EXPECT_EQ(readLargeMemFile(writeLargeMemFile({0xA0, 5, 1, counting(4096)}), 4096).file.pageSize, 8);
}

TEST(LargeMemFile, TruncatedFilesAreRefused)
{
    // 26 bytes is the large header alone, and 4121 is one data byte short.
    const QByteArray whole = writeLargeMemFile({0xA0, 5, 32, counting(4096)});
    for (int size : {0, 25, 26, 4121})
        EXPECT_EQ(readLargeMemFile(whole.left(size), 4096).error, MemFileError::TooShort) << size;
    const QByteArray big = writeLargeMemFile({0xA0, 5, 8, counting(65536)});
    EXPECT_EQ(readLargeMemFile(big.left(big.size() - 1), 65536).error, MemFileError::TooShort);
}

TEST(Pca9500MemFile, LayoutHeaderCheckAndPortFields)
{
    Pca9500MemFile written;
    written.eepromAddress = 0xB2;
    written.data = counting(256);
    written.portAddress = 0x32;
    written.portValue = 0x5A;
    const QByteArray file = writePca9500MemFile(written);
    // 284 = 18 header bytes + 6 field bytes + 256 data bytes + 4 port bytes. The port address and
    // value are each stored as a byte followed by 0.
    ASSERT_EQ(file.size(), 284);
    EXPECT_EQ(file.left(18), bytesOf({0xB0, 'P', 'T', 'N', '3', '5', '0', '0', 0xB1, 'd', 'a', 't', 'a', 'f', 'i', 'l',
                                      'e', '3'}));
    // The last two bytes are the data count 0x0100, little-endian.
    EXPECT_EQ(file.mid(18, 6), bytesOf({0xB2, 0, 5, 0, 0, 1}));
    EXPECT_EQ(file.right(4), bytesOf({0x32, 0, 0x5A, 0}));
    const Pca9500MemRead read = readPca9500MemFile(file);
    ASSERT_EQ(read.error, MemFileError::None);
    EXPECT_EQ(read.file.data, written.data);
    EXPECT_EQ(read.file.portValue, 0x5A);

    QByteArray other = file;
    other[1] = 'X';
    EXPECT_EQ(readPca9500MemFile(other).error, MemFileError::WrongHeader);
    QByteArray wrongSize = file;
    // Byte 23 is the high byte of the count. Changing it to 2 makes the file refused as
    // WrongHeader, not read as a different size.
    wrongSize[23] = 2;
    EXPECT_EQ(readPca9500MemFile(wrongSize).error, MemFileError::WrongHeader);
    EXPECT_EQ(readPca9500MemFile(file.left(283)).error, MemFileError::TooShort);
    // A small EEPROM file fails on its text header before its size is checked.
    EXPECT_EQ(readPca9500MemFile(writeSmallMemFile({0xA0, 8, 10, counting(256)})).error, MemFileError::WrongHeader);
}

TEST(Pcf8570MemFile, LayoutWithoutChecksOfHeaderOrSize)
{
    const QByteArray file = writePcf8570MemFile({0xA2, counting(256)});
    // 280 = 24 header bytes + 256 data bytes, with the count 0x0100 stored as 00 01 at offset 22.
    ASSERT_EQ(file.size(), 280);
    EXPECT_EQ(file.left(9), bytesOf({0xB0, 'P', 'C', 'F', '8', '5', 'x', 'x', 0xB1}));
    EXPECT_EQ(file.mid(18, 6), bytesOf({0xA2, 0, 0, 0, 0, 1}));
    // Changing the first header byte still reads the file, because this reader does not compare
    // its text header.
    QByteArray renamed = file;
    renamed[0] = 'Z';
    const Pcf8570MemRead read = readPcf8570MemFile(renamed);
    ASSERT_EQ(read.error, MemFileError::None);
    EXPECT_EQ(read.file.address, 0xA2);
    EXPECT_EQ(read.file.data, counting(256));
    EXPECT_EQ(readPcf8570MemFile(file.left(279)).error, MemFileError::TooShort);
}

TEST(BinFile, AnyFileIsAnImageCutAtTheDevicesLastAddress)
{
    const std::vector<std::uint8_t> bytes = counting(300);
    const QByteArray file = writeBinFile(bytes);
    EXPECT_EQ(file.size(), 300);

    const BinRead whole = readBinFile(file, 512);
    EXPECT_EQ(whole.data, bytes);
    EXPECT_EQ(whole.bytesBeyondDevice, 0);

    // The first 256 of the 300 bytes are loaded and 300 - 256 = 44 are counted as beyond the
    // device. No error is raised.
    const BinRead cut = readBinFile(file, 256);
    EXPECT_EQ(cut.data, counting(256));
    EXPECT_EQ(cut.bytesBeyondDevice, 44);

    EXPECT_TRUE(readBinFile(QByteArray(), 256).data.empty());
}

TEST(FileIo, AFailedSaveLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("image.mem");
    ASSERT_TRUE(saveWholeFile(path, "old contents").ok);
    EXPECT_EQ(readWholeFile(path), QByteArray("old contents"));
    // A disk that fills up half-way: files may not grow past 64 bytes for a moment.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the file size limit at 64 bytes, writes past it fail with EFBIG. SIGXFSZ is ignored so
    // that the process is not killed instead.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult failed = saveWholeFile(path, QByteArray(4096, 'x'));
    // The limit is restored right after the save, before any EXPECT. A failed check must not leave
    // later writes limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(readWholeFile(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"image.mem"});  // no temporary left behind
    QString error;
    // A file that cannot be read gives an empty result and fills in the error text.
    EXPECT_FALSE(readWholeFile(dir.filePath("missing.mem"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tw

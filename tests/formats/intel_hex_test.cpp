/*
 * Tests the Intel HEX writer and reader on a fixed-size device image in which erased bytes are
 * 0xFF. The writer leaves out all-0xFF rows and always ends with the end record. The reader fills
 * whatever no record covers with 0xFF. On any error it returns an empty image, the error kind and
 * the 1-based line. The fixture at the end runs srec_cat and objcopy in a temporary folder, so
 * files from those tools, and files written here, are checked against the same binary image.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "formats/intel_hex.h"

namespace tw {
namespace {

// The i/256 term shifts each 256-byte block. Without it, i*37 mod 256 would repeat every 256
// bytes, and data loaded 256 bytes off would still compare equal.
std::vector<std::uint8_t> pattern(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37 + i / 256) & 0xFF);
    return bytes;
}

TEST(IntelHexWriter, OneRecordPerRowWithItsChecksum)
{
    std::vector<std::uint8_t> image(0x200, 0xFF);
    for (int i = 0; i < 16; ++i)
        image[0x120 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Only the 16-byte row at 0x120 holds non-0xFF bytes, so it is the only data record. Its
    // checksum is 0x100 minus the low byte of 0x10+0x01+0x20+0x00 plus the sum of 0..15 (0x78),
    // which is 0x100-0xA9 = 0x57.
    EXPECT_EQ(writeIntelHex(image), QByteArray(":10012000000102030405060708090A0B0C0D0E0F57\r\n:00000001FF\r\n"));
}

TEST(IntelHexWriter, AnErasedImageIsJustTheEndRecordAndReadsBackErased)
{
    const std::vector<std::uint8_t> erased(2048, 0xFF);
    EXPECT_EQ(writeIntelHex(erased), QByteArray(":00000001FF\r\n"));
    // A file with no data records still yields a full image of the requested size, with every byte
    // erased.
    const IntelHexRead read = readIntelHex(":00000001FF\r\n", 2048);
    ASSERT_EQ(read.error, IntelHexRead::Error::None);
    EXPECT_EQ(read.image, erased);
}

TEST(IntelHexReader, RoundTripAndGapsLoadErased)
{
    const auto image = pattern(1024);
    const IntelHexRead back = readIntelHex(writeIntelHex(image), 1024);
    ASSERT_EQ(back.error, IntelHexRead::Error::None);
    EXPECT_EQ(back.image, image);

    // Checksums check out: 0x02+0x10+0x12+0x34 = 0x58 gives A8, and 0x01+0x30+0xAB = 0xDC gives
    // 24. The reader puts the bytes at addresses 0x10, 0x11 and 0x30 and leaves every other byte
    // 0xFF.
    const IntelHexRead gaps = readIntelHex(":020010001234A8\n:01003000AB24\n:00000001FF\n", 64);
    ASSERT_EQ(gaps.error, IntelHexRead::Error::None);
    std::vector<std::uint8_t> expected(64, 0xFF);
    expected[0x10] = 0x12;
    expected[0x11] = 0x34;
    expected[0x30] = 0xAB;
    EXPECT_EQ(gaps.image, expected);
}

TEST(IntelHexReader, ARecordStartingPastTheLastAddressLoadsNothing)
{
    const IntelHexRead read = readIntelHex(":10000000000102030405060708090A0B0C0D0E0F78\n:0108000011E6\n", 2048);
    EXPECT_EQ(read.error, IntelHexRead::Error::AddressTooHigh);
    EXPECT_EQ(read.line, 2);
    EXPECT_TRUE(read.image.empty());
    EXPECT_EQ(readIntelHex(":0107FF0011E8\n", 2048).error, IntelHexRead::Error::None);
}

TEST(IntelHexReader, ARecordRunningPastTheEndStoresOnlyWhatFitsAndCountsTheRest)
{
    // The 4 bytes at 0x0E land on 14 and 15, and the other 2 are counted rather than refused. The
    // file has no end record and still loads without error.
    const IntelHexRead read = readIntelHex(":04000E00A1A2A3A464\n:01000000AA55\n", 16);
    ASSERT_EQ(read.error, IntelHexRead::Error::None);
    ASSERT_EQ(read.image.size(), 16u);
    EXPECT_EQ(read.image[14], 0xA1);
    EXPECT_EQ(read.image[15], 0xA2);
    EXPECT_EQ(read.bytesBeyondDevice, 2);
    EXPECT_EQ(intelHexBeyondText(read), "2 bytes beyond the device's last address were not loaded");
    EXPECT_EQ(readIntelHex(":04000E00A1A2A3A464\n", 32).bytesBeyondDevice, 0);
    EXPECT_EQ(intelHexBeyondText(readIntelHex(":04000E00A1A2A3A464\n", 32)), QString());
}

// A record whose checksum does not match its bytes refuses the whole file, as
// other tools do: a damaged file must not program wrong data.
TEST(IntelHexReader, AWrongChecksumRefusesTheFileNamingItsLine)
{
    struct Case {
        const char* name;
        const char* file;
        int line;
    };
    // Each file differs from a valid one only in a checksum byte or in a data byte that the
    // checksum covers. The address record should end in FA (0x100-0x06) and the end record in FF.
    const Case cases[] = {
        {"a data byte changed", ":020010001234A8\n:02002000123598\n", 2},
        {"the checksum changed", ":020010001234A9\n", 1},
        {"an address record", ":020000040000FB\n:00000001FF\n", 1},
        {"the end record", ":020010001234A8\n:00000001FE\n", 2},
    };
    for (const Case& c : cases) {
        const IntelHexRead read = readIntelHex(c.file, 256);
        EXPECT_EQ(read.error, IntelHexRead::Error::BadChecksum) << c.name;
        EXPECT_EQ(read.line, c.line) << c.name;
        EXPECT_TRUE(read.image.empty()) << c.name;
        EXPECT_EQ(intelHexErrorText(read), QStringLiteral("Invalid Hex File: wrong checksum in line %1").arg(c.line))
            << c.name;
    }
    // A record without its checksum is one shorter than its byte count says.
    EXPECT_EQ(readIntelHex(":020010001234\n", 256).error, IntelHexRead::Error::NotHex);
}

TEST(IntelHexReader, MalformedFilesLoadNothingAndSayWhy)
{
    using E = IntelHexRead::Error;
    struct Case {
        const char* file;
        E error;
        int line;
    };
    const Case cases[] = {
        {"10000000000102\n", E::NotARecord, 1},
        {":00000001FF\nx:00000001FF\n", E::NotARecord, 2},
        {":1G00000000\n", E::NotHex, 1},                // byte count
        {":0200Z00012347A\n", E::NotHex, 1},            // address
        {":02000X0012347A\n", E::NotHex, 1},            // record type
        {":020000001Z347A\n", E::NotHex, 1},            // data
        {":10000000000102\n", E::NotHex, 1},            // shorter than its byte count
        {":", E::NotHex, 1},
        {":0000", E::NotHex, 1},
        {":0100000004FB\n:0100000401FA\n", E::BadAddressRecord, 2},  // extended address without its two bytes
    };
    for (const Case& c : cases) {
        const IntelHexRead read = readIntelHex(c.file, 256);
        EXPECT_EQ(read.error, c.error) << c.file;
        EXPECT_EQ(read.line, c.line) << c.file;
        EXPECT_TRUE(read.image.empty()) << c.file;
    }
    // failedText holds the two characters that could not be read as a hex byte.
    EXPECT_EQ(readIntelHex(":020000001Z347A\n", 256).failedText, "1Z");
}

TEST(IntelHexReader, OnlyDataRecordsStoreBytesAndAddressRecordsMoveTheBase)
{
    // What other tools put first and last: an extended linear address record of
    // 0, a start address; neither may land in the image.
    const QByteArray file = ":020000040000FA\r\n"
                            ":0400000300001234B3\r\n"
                            ":0400000512345678E3\r\n"
                            ":02000200AA55FD\r\n"
                            ":00000001FF\r\n";
    // Types 04 (linear base 0), 03 and 05 (start addresses) change no byte. Only the type 00
    // record stores 0xAA and 0x55, at 2 and 3.
    const IntelHexRead read = readIntelHex(file, 16);
    ASSERT_EQ(read.error, IntelHexRead::Error::None);
    std::vector<std::uint8_t> expected(16, 0xFF);
    expected[2] = 0xAA;
    expected[3] = 0x55;
    EXPECT_EQ(read.image, expected);

    // A segment base of 0x0010 is byte 0x100; a linear base of 1 is past 64 KB.
    const IntelHexRead segment = readIntelHex(":020000020010EC\n:0100000042BD\n", 512);
    ASSERT_EQ(segment.error, IntelHexRead::Error::None);
    EXPECT_EQ(segment.image[0x100], 0x42);
    EXPECT_EQ(segment.image[0], 0xFF);
    // A linear base of 1 moves record address 0 to 0x10000 = 65536, one past a 64 KB device. A
    // second linear record of 0 replaces that base rather than adding to it, so the byte lands at
    // 0.
    EXPECT_EQ(readIntelHex(":020000040001F9\n:0100000042BD\n", 65536).error, IntelHexRead::Error::AddressTooHigh);
    EXPECT_EQ(readIntelHex(":020000040001F9\n:020000040000FA\n:0100000042BD\n", 65536).image[0], 0x42);
}

TEST(IntelHexReader, DamagedFilesEitherLoadWholeOrNotAtAll)
{
    // A good file with bytes overwritten, cut short or doubled at random places:
    // whatever comes out is a full image or an error with nothing in it.
    const QByteArray good = writeIntelHex(pattern(512)) + ":020000040000FA\r\n:0400000512345678E3\r\n";
    std::uint32_t seed = 12345;
    // This is a linear congruential generator with a fixed seed, so every run applies the same
    // damage and a failure repeats.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char noise[] = ":0123456789ABCDEFGx \r\n";
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = good;
        // Each round applies 1 to 4 hits. Each hit overwrites one byte with a character from
        // noise, truncates at the hit, or duplicates up to 11 bytes in place.
        for (int hits = 1 + next() % 4; hits > 0; --hits) {
            const int at = static_cast<int>(next() % static_cast<std::uint32_t>(damaged.size()));
            switch (next() % 3) {
            case 0:
                damaged[at] = noise[next() % (sizeof noise - 1)];
                break;
            case 1:
                damaged.truncate(at);
                break;
            default:
                damaged.insert(at, damaged.mid(at, static_cast<int>(next() % 12)));
                break;
            }
            // Stop once nothing is left, because the next hit takes next() modulo the size, and a
            // size of 0 would divide by zero.
            if (damaged.isEmpty())
                break;
        }
        const IntelHexRead read = readIntelHex(damaged, 512);
        if (read.error == IntelHexRead::Error::None)
            ASSERT_EQ(read.image.size(), 512u);
        else
            ASSERT_TRUE(read.image.empty());
    }
}

// Files written by independent tools load exactly as the image they were made from.
class IndependentTools : public ::testing::Test {
protected:
    // Each test gets its own folder, which is removed with the fixture, so tool outputs never mix
    // between tests.
    QTemporaryDir dir;
    static constexpr int kSize = 2048;
    std::vector<std::uint8_t> image = pattern(kSize);

    // The whole suite is skipped unless both tools are on PATH. image.bin holds the 2048-byte
    // pattern that each tool converts.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("srec_cat").isEmpty() || QStandardPaths::findExecutable("objcopy").isEmpty())
            GTEST_SKIP() << "srec_cat (package srecord) or objcopy is not installed";
        QFile bin(dir.filePath("image.bin"));
        ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
        bin.write(reinterpret_cast<const char*>(image.data()), kSize);
    }
    // Runs the program in the temporary folder and returns the named output file. Failures are
    // EXPECTs, so a tool error is reported with its stderr and the caller then sees empty or stale
    // bytes.
    QByteArray run(const QString& program, const QStringList& arguments, const QString& output)
    {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile file(dir.filePath(output));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << output.toStdString();
        return file.readAll();
    }
    // The device size is always kSize, so any tool output that reaches past 2048 bytes shows up as
    // an error or a byte mismatch.
    void expectLoadsTheImage(const QByteArray& hex, const std::vector<std::uint8_t>& expected)
    {
        const IntelHexRead read = readIntelHex(hex, kSize);
        ASSERT_EQ(read.error, IntelHexRead::Error::None) << hex.left(200).toStdString();
        EXPECT_EQ(read.image, expected);
    }
};

TEST_F(IndependentTools, SrecCatFilesLoadIdentically)
{
    const QByteArray wide = run("srec_cat", {"image.bin", "-binary", "-o", "wide.hex", "-intel"}, "wide.hex");
    // srec_cat's default output opens with a linear address record of 0, which must move nothing.
    ASSERT_TRUE(wide.startsWith(":020000040000FA"));
    expectLoadsTheImage(wide, image);
    // Writing one record per 16 bytes with CRLF endings matches the writer's own row size and line
    // endings.
    const QByteArray narrow = run("srec_cat",
                                  {"image.bin", "-binary", "-o", "narrow.hex", "-intel", "-Output_Block_Size=16",
                                   "-line-termination=crlf"},
                                  "narrow.hex");
    expectLoadsTheImage(narrow, image);
}

TEST_F(IndependentTools, SrecCatFilesWithGapsLoadErasedGaps)
{
    // Each -crop keeps [start, end) of its input, so 0x10..0x3F and 0x700..0x7F2 are written.
    // Every other byte must load as 0xFF.
    const QByteArray hex = run("srec_cat",
                               {"image.bin", "-binary", "-crop", "0x10", "0x40", "image.bin", "-binary", "-crop",
                                "0x700", "0x7F3", "-o", "gaps.hex", "-intel"},
                               "gaps.hex");
    std::vector<std::uint8_t> expected(kSize, 0xFF);
    for (int a = 0x10; a < 0x40; ++a)
        expected[static_cast<std::size_t>(a)] = image[static_cast<std::size_t>(a)];
    for (int a = 0x700; a < 0x7F3; ++a)
        expected[static_cast<std::size_t>(a)] = image[static_cast<std::size_t>(a)];
    expectLoadsTheImage(hex, expected);
}

TEST_F(IndependentTools, ObjcopyFilesWithStartAddressesLoadIdentically)
{
    expectLoadsTheImage(run("objcopy", {"-I", "binary", "-O", "ihex", "image.bin", "plain.hex"}, "plain.hex"), image);
    const QByteArray started = run(
        "objcopy", {"-I", "binary", "-O", "ihex", "--set-start", "0x12345678", "image.bin", "start.hex"}, "start.hex");
    // The type 05 record holding 0x12345678 must be present, so the start address is really tested
    // and not dropped by objcopy.
    ASSERT_TRUE(started.contains(":0400000512345678E3"));
    expectLoadsTheImage(started, image);
}

TEST_F(IndependentTools, OurFilesAreReadBySrecCatWithTheirChecksumsChecked)
{
    std::vector<std::uint8_t> withErasedRows = image;
    // Rows 0x100..0x17F are all 0xFF, so the writer leaves those 8 rows out. srec_cat fills them
    // back with 0xFF over 0..kSize before writing the binary.
    std::fill(withErasedRows.begin() + 0x100, withErasedRows.begin() + 0x180, 0xFF);
    QFile hex(dir.filePath("ours.hex"));
    ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
    hex.write(writeIntelHex(withErasedRows));
    hex.close();
    const QByteArray bin = run("srec_cat",
                               {"ours.hex", "-intel", "-fill", "0xFF", "0", QString::number(kSize), "-o", "back.bin",
                                "-binary"},
                               "back.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(bin.begin(), bin.end()), withErasedRows);
}

}  // namespace
}  // namespace tw

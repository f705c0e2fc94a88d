/*
 * Checks the SAA1064 record: a 15-byte case-sensitive text, an address byte and five register
 * bytes, 21 bytes in all (kRecordSize). readRecord gives nothing for any shorter file or a
 * different text, and ignores bytes after the record. saveRecordKeepingTail writes the record over
 * the start of a file, keeps everything after byte 21, and leaves the old file when the folder
 * cannot be written.
 */
#include "formats/file_io.h"
#include "formats/saa1064_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw::saa1064 {
namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

const QByteArray kMagicBytes("SAA1064datafile");

TEST(Saa1064File, AFreshRecordIsTheTextTheAddressAndTheFiveRegisters)
{
    // A default Record has address 0x70 and all five registers 0.
    EXPECT_EQ(writeRecord({}), kMagicBytes + bytes({ 0x70, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(writeRecord({ 0x76, { 0xD3, 0x80, 0x01, 0xFF, 0x3F } }),
        kMagicBytes + bytes({ 0x76, 0xD3, 0x80, 0x01, 0xFF, 0x3F }));
    EXPECT_EQ(writeRecord({}).size(), kRecordSize);
}

TEST(Saa1064File, ReadsTheRecordBackAndIgnoresWhatFollowsIt)
{
    const Record record { 0x72, { 0xD3, 1, 2, 3, 4 } };
    // The four bytes after the record do not stop it from reading.
    const auto read = readRecord(writeRecord(record) + "tail");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->address, 0x72);
    EXPECT_EQ(read->registers, record.registers);
    // Any address byte is handed on: the window decides what it does with it.
    EXPECT_EQ(readRecord(kMagicBytes + bytes({ 0x71, 0, 0, 0, 0, 0 }))->address, 0x71);
}

struct BadFile {
    const char* name;
    QByteArray contents;
};

class Saa1064BadFile : public testing::TestWithParam<BadFile> {};

TEST_P(Saa1064BadFile, GivesNothing)
{
    EXPECT_FALSE(readRecord(GetParam().contents));
}

// A valid 21-byte record. The bad cases cut it at 14, 15 (text only), 18 or 20 bytes, or change
// the text, including by case alone.
const QByteArray kGood = kMagicBytes + bytes({ 0x70, 1, 2, 3, 4, 5 });

INSTANTIATE_TEST_SUITE_P(Files, Saa1064BadFile,
    testing::Values(BadFile { "empty", {} }, BadFile { "fourteen_bytes", kGood.left(14) },
        BadFile { "fifteen_bytes", kGood.left(15) }, BadFile { "eighteen_bytes", kGood.left(18) },
        BadFile { "twenty_bytes", kGood.left(20) },
        BadFile { "wrong_header", QByteArray("SAA1064datafilx") + kGood.mid(15) },
        BadFile { "lower_case_header", QByteArray("saa1064datafile") + kGood.mid(15) }),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

class RecordFile : public testing::Test {
protected:
    QTemporaryDir dir;
    [[nodiscard]] QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        // An unreadable file returns a marker that no expected content matches, so the comparison
        // fails instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(RecordFile, ANewFileGetsExactlyTheRecord)
{
    ASSERT_TRUE(saveRecordKeepingTail(path("new.mem"), writeRecord({})).ok);
    EXPECT_EQ(contents(path("new.mem")), writeRecord({}));
}

TEST_F(RecordFile, ALongerFileKeepsEveryByteAfterTheRecord)
{
    QFile old(path("old.mem"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    const QByteArray before = QByteArray(30, 'x') + "kept tail";
    old.write(before);
    old.close();
    ASSERT_TRUE(saveRecordKeepingTail(path("old.mem"), writeRecord({ 0x74, { 9, 8, 7, 6, 5 } })).ok);
    // The old 39-byte file has its first 21 bytes replaced by the record. The 18 bytes after it, 9
    // x plus "kept tail", stay.
    EXPECT_EQ(contents(path("old.mem")), writeRecord({ 0x74, { 9, 8, 7, 6, 5 } }) + before.mid(kRecordSize));
}

TEST_F(RecordFile, AFolderThatCannotBeWrittenLeavesTheOldFileAndSaysWhy)
{
    QFile old(path("old.mem"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous contents of the file");
    old.close();
    // Without write rights on the folder the save cannot create the file it writes, but the
    // existing file is still readable.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const FileResult result = saveRecordKeepingTail(path("old.mem"), writeRecord({}));
    // Rights are restored before any check, so QTemporaryDir can still delete the folder when a
    // check fails.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A user such as root ignores folder permissions, so the save succeeds and the test says so
    // rather than failing.
    if (result.ok)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(contents(path("old.mem")), QByteArray("previous contents of the file"));
}

} // namespace
} // namespace tw::saa1064

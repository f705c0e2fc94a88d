/*
 * Checks that writeDefinition and readDefinition carry a device definition through a ProfileFile
 * with the sections [Device Data], [Register Data] and [Register Description]. The helpers write
 * into a file built from earlier bytes, or into an empty one, and parse bytes straight back, so
 * each test compares raw bytes or the read DefinitionData. The cases cover exact output, defaults
 * for missing keys, MaxRegister limits, how Save and SaveAs differ, lines the writer must leave
 * alone, key lookup rules, and the text export and print lines built from the same data.
 */
#include <gtest/gtest.h>

#include "formats/definition_file.h"

using namespace tw;

namespace {

DefinitionData twoRegisters()
{
    DefinitionData d;
    d.address = QStringLiteral("AE");
    d.maxRegister = 1;
    d.name = QStringLiteral("Dev");
    d.values = {QStringLiteral("12"), QStringLiteral("34")};
    d.descriptions = {QStringLiteral("Control"), QStringLiteral("Status")};
    return d;
}

// An empty before means a new file, and SaveAs is the default way of writing.
QByteArray written(const DefinitionData& d, const QByteArray& before = {}, DefinitionWrite how = DefinitionWrite::SaveAs)
{
    ProfileFile file = before.isEmpty() ? ProfileFile() : ProfileFile::fromBytes(before);
    writeDefinition(file, d, how);
    return file.toBytes().bytes;
}

DefinitionRead read(const QByteArray& bytes)
{
    return readDefinition(ProfileFile::fromBytes(bytes));
}

TEST(DefinitionFile, TwoRegistersGiveExactlyTheseBytes)
{
    // A new file gets CRLF line ends, the three sections in this order and decimal register keys.
    EXPECT_EQ(written(twoRegisters()).toStdString(),
              "[Device Data]\r\nAddress=AE\r\nMaxRegister=1\r\nName=Dev\r\n"
              "[Register Data]\r\n0=12\r\n1=34\r\n"
              "[Register Description]\r\n0=Control\r\n1=Status\r\n");
}

TEST(DefinitionFile, RoundTripKeepsEveryText)
{
    DefinitionData d;
    d.address = QStringLiteral("A4");
    d.maxRegister = 3;
    d.name = QStringLiteral("Fan controller");
    d.values = {QStringLiteral("XX"), QStringLiteral("7"), QString(), QStringLiteral("3C")};
    d.descriptions = {QStringLiteral("Mode=fast"), QStringLiteral("Limit; hot"), QString(), QStringLiteral("x = y ; z")};
    // Values and descriptions holding '=', ';', blanks or nothing at all come back unchanged.
    const DefinitionRead back = read(written(d));
    EXPECT_EQ(back.problem, DefinitionRead::Problem::None);
    EXPECT_EQ(back.data.address, d.address);
    EXPECT_EQ(back.data.maxRegister, 3);
    EXPECT_EQ(back.data.name, d.name);
    EXPECT_EQ(back.data.values, d.values);
    EXPECT_EQ(back.data.descriptions, d.descriptions);
}

TEST(DefinitionFile, TwentyRegistersWriteKeysZeroToNineteenOnly)
{
    DefinitionData d;
    d.maxRegister = 19;
    d.values.assign(20, QStringLiteral("00"));
    d.descriptions.assign(20, QStringLiteral("r"));
    // Only registers 0 to maxRegister are written. Key "0A" is absent while "10" exists, so the
    // keys are decimal.
    const ProfileFile file = ProfileFile::fromBytes(written(d));
    EXPECT_TRUE(file.value(QStringLiteral("Register Data"), QStringLiteral("19")));
    EXPECT_FALSE(file.value(QStringLiteral("Register Data"), QStringLiteral("20")));
    EXPECT_FALSE(file.value(QStringLiteral("Register Description"), QStringLiteral("20")));
    EXPECT_FALSE(file.value(QStringLiteral("Register Data"), QStringLiteral("0A")));  // keys are decimal
    EXPECT_TRUE(file.value(QStringLiteral("Register Data"), QStringLiteral("10")));
}

TEST(DefinitionFile, OnlyMaxRegisterGivesDefaults)
{
    // Every missing key takes its default, and both vectors get maxRegister + 1 entries, here 4.
    const DefinitionRead r = read("[Device Data]\r\nMaxRegister=3\r\n");
    EXPECT_EQ(r.problem, DefinitionRead::Problem::None);
    EXPECT_EQ(r.data.maxRegister, 3);
    EXPECT_EQ(r.data.address, QStringLiteral("00"));
    EXPECT_EQ(r.data.name, QStringLiteral("Unknown Device"));
    EXPECT_EQ(r.data.values, std::vector<QString>(4, QStringLiteral("FF")));
    EXPECT_EQ(r.data.descriptions, std::vector<QString>(4, QStringLiteral("Undefined Register")));
}

TEST(DefinitionFile, NoSectionsAtAllGiveTheWholeDefaultDevice)
{
    // Without a [Device Data] section MaxRegister reads as 255, giving 256 registers.
    const DefinitionRead r = read("just some text\r\n");
    EXPECT_EQ(r.data.maxRegister, 255);
    EXPECT_EQ(r.data.values.size(), 256u);
}

struct MaxCase {
    const char* name;
    const char* text;
    DefinitionRead::Problem problem;
    int maxRegister;
};

class MaxRegisterText : public testing::TestWithParam<MaxCase> {};

TEST_P(MaxRegisterText, ReadsAs)
{
    const DefinitionRead r = read(QByteArray("[Device Data]\r\nMaxRegister=") + GetParam().text + "\r\n");
    EXPECT_EQ(r.problem, GetParam().problem);
    // For a negative MaxRegister the data are not compared. Every other row also checks that
    // values has maxRegister + 1 entries.
    if (r.problem != DefinitionRead::Problem::MaxRegisterNegative) {
        EXPECT_EQ(r.data.maxRegister, GetParam().maxRegister);
        EXPECT_EQ(static_cast<int>(r.data.values.size()), GetParam().maxRegister + 1);
    }
}

// Anything above 255, even beyond int range, is limited to 255 and reported. Text that is no
// number reads as 255 with no problem.
INSTANTIATE_TEST_SUITE_P(Cases, MaxRegisterText,
                         testing::Values(MaxCase{"Three", "3", DefinitionRead::Problem::None, 3},
                                         MaxCase{"Above255IsLimited", "300", DefinitionRead::Problem::MaxRegisterLimited, 255},
                                         MaxCase{"HugeIsLimited", "99999999999", DefinitionRead::Problem::MaxRegisterLimited, 255},
                                         MaxCase{"NegativeIsRefused", "-1", DefinitionRead::Problem::MaxRegisterNegative, 0},
                                         MaxCase{"NoNumberReadsAs255", "abc", DefinitionRead::Problem::None, 255},
                                         MaxCase{"EmptyReadsAs255", "", DefinitionRead::Problem::None, 255}),
                         [](const testing::TestParamInfo<MaxCase>& info) { return std::string(info.param.name); });

TEST(DefinitionFile, SaveKeepsOldRegistersAboveTheNewCountAndSaveAsDropsTheirValues)
{
    DefinitionData big;
    big.values.assign(256, QStringLiteral("11"));
    big.descriptions.assign(256, QStringLiteral("old"));
    const QByteArray before = written(big);
    DefinitionData small;
    small.maxRegister = 15;
    small.values.assign(16, QStringLiteral("22"));
    small.descriptions.assign(16, QStringLiteral("new"));

    // big fills all 256 registers and small only 16. Save rewrites 0 to 15 and leaves key 200 with
    // its old value.
    const ProfileFile saved = ProfileFile::fromBytes(written(small, before, DefinitionWrite::Save));
    EXPECT_EQ(saved.value(QStringLiteral("Register Data"), QStringLiteral("200")), QStringLiteral("11"));
    EXPECT_EQ(readDefinition(saved).data.maxRegister, 15);
    EXPECT_EQ(readDefinition(saved).data.values[15], QStringLiteral("22"));

    // SaveAs removes the old values above 15 but keeps old descriptions such as key 200.
    const ProfileFile savedAs = ProfileFile::fromBytes(written(small, before, DefinitionWrite::SaveAs));
    EXPECT_FALSE(savedAs.value(QStringLiteral("Register Data"), QStringLiteral("200")));
    EXPECT_EQ(savedAs.value(QStringLiteral("Register Description"), QStringLiteral("200")), QStringLiteral("old"));
}

TEST(DefinitionFile, HandEditedFileKeepsItsOtherLines)
{
    const QByteArray before = "; bench notes\n[Device Data]\nname = \"Old\"\n[Notes]\nwho=me\n";
    // Save keeps the comment line, the LF line ends and the [Notes] section. The existing "name"
    // key is rewritten in place in its own spelling, the missing keys follow it inside [Device
    // Data], and the new sections go at the end.
    const QByteArray after = written(twoRegisters(), before, DefinitionWrite::Save);
    EXPECT_EQ(after.toStdString(),
              "; bench notes\n[Device Data]\nname=Dev\nAddress=AE\nMaxRegister=1\n[Notes]\nwho=me\n"
              "[Register Data]\n0=12\n1=34\n[Register Description]\n0=Control\n1=Status\n");
}

// As Windows reads it: the first section of a name and the first key of a
// number count, names compare without blanks around them, and "01" or "+1" is no
// register number.
TEST(DefinitionFile, RegisterKeysAreDecimalNumbersAndTheFirstOneCounts)
{
    // With MaxRegister 3, " 1 = A1" fills register 1 and the later 1 and 01 are ignored. +2, 4,
    // zero and the second [Register Data] section set nothing, so registers 0, 2 and 3 stay FF,
    // and only description 3 is given.
    const DefinitionRead r = read("[Device Data]\r\nMaxRegister=3\r\n"
                                  "[register data]\r\n 1 = A1\r\n1=B1\r\n01=C1\r\n+2=X\r\n4=beyond\r\nzero=0\r\n"
                                  "[Register Data]\r\n0=second section\r\n"
                                  "[Register Description]\r\n3=last\r\n");
    EXPECT_EQ(r.data.values, (std::vector<QString>{"FF", "A1", "FF", "FF"}));
    EXPECT_EQ(r.data.descriptions, (std::vector<QString>{kUndefinedRegister, kUndefinedRegister, kUndefinedRegister,
                                                         QStringLiteral("last")}));
}

// Found by fuzzing: Qt's number conversion stopped at the NUL and read 3, and
// the save dropped the only byte that was not UTF-8, so the file opened again
// as UTF-8, where Qt's decoder had taken the byte order mark off the "[]" line
// and made it a section that hid MaxRegister.
TEST(DefinitionFile, ANulInMaxRegisterMakesNoNumber)
{
    // The explicit length keeps the NUL and the byte after it; built from the literal alone, the
    // array would end at the NUL. Counting gives 14 + 3 + 3 + 12 + 1 + 1 + 1 = 35.
    const DefinitionRead r = read(QByteArray("[Device Data]\n\xEF\xBB\xBF[]\nMaxRegister=3\0\x9F", 35));
    EXPECT_EQ(r.problem, DefinitionRead::Problem::None);
    EXPECT_EQ(r.data.maxRegister, 255);
}

TEST(DefinitionFile, ASavedWindows1252FileThatBecameUtf8KeepsItsSections)
{
    const QByteArray before("[Device Data]\nName=\x9F\n\xEF\xBB\xBF[]\nMaxRegister=3\n");
    DefinitionRead r = read(before);
    ASSERT_EQ(r.data.maxRegister, 3);
    r.data.name = QStringLiteral("plain");  // the only byte that was not UTF-8 goes
    // The write goes over the earlier bytes with the default SaveAs, and MaxRegister must still
    // read as 3 afterwards.
    EXPECT_EQ(read(written(r.data, before)).data.maxRegister, 3);
}

TEST(RegisterTextExport, GivesExactlyTheseBytes)
{
    DefinitionData d = twoRegisters();
    d.values[1] = QStringLiteral("3C");
    // The export writes two-digit register keys and puts two blanks and ';' with the description
    // after each value. It has no Name key and no description section.
    EXPECT_EQ(registerTextExport(d).toBytes().bytes.toStdString(),
              "[Device Data]\r\nAddress=AE\r\nMaxRegister=1\r\n"
              "[Register Data]\r\n00=12  ;Control\r\n01=3C  ;Status\r\n");
}

TEST(RegisterPrintLines, AreTheHeadingAndALinePerRegister)
{
    DefinitionData d;
    d.address = QStringLiteral("A0");
    d.maxRegister = 5;
    d.values.assign(6, QStringLiteral("00"));
    d.descriptions.assign(6, QStringLiteral("r"));
    d.values[5] = QStringLiteral("3C");
    d.descriptions[5] = QStringLiteral("Control");
    const QStringList lines = registerPrintLines(QStringLiteral("My chip"), d);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Device Name is: My chip"));
    EXPECT_EQ(lines[1], QStringLiteral("Device Address is: 0xA0"));
    EXPECT_EQ(lines[2], QStringLiteral("Register  Value  Register Description"));
    EXPECT_EQ(lines[8], QStringLiteral("  0x05     3C    ;Control"));
}

}  // namespace

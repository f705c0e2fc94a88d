/*
 * Exercises ProfileFile, an INI-style text file that is edited line by line and keeps every byte
 * it does not change. ProfileEdit builds a file from bytes, or starts empty, then applies one edit
 * and compares the exact output bytes. ProfileRead looks up one value and compares it with an
 * optional, where nullopt means not found. The cases fix case-insensitive names, first-match
 * rules, per-line endings, and the choice between Windows-1252, UTF-8 and a leading byte order
 * mark.
 */
#include <gtest/gtest.h>

#include <functional>

#include "formats/profile_file.h"

using tw::ProfileFile;

namespace {

struct EditCase {
    const char* name;
    QByteArray before;
    std::function<void(ProfileFile&)> edit;
    QByteArray after;
};

// GoogleTest prints a failing parameter with PrintTo, so a failure shows the case name instead of
// a dump of raw bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// The lambda copies the two pointers and the QString. The pointers name string literals, so they
// stay valid for the whole run.
auto set(const char* section, const char* key, const QString& value)
{
    return [=](ProfileFile& f) { f.setValue(QString::fromUtf8(section), QString::fromUtf8(key), value); };
}

class ProfileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEdit, GivesExactlyTheseBytes)
{
    const EditCase& c = GetParam();
    // Only a null QByteArray, as in QByteArray(), means no file at all. An empty but non-null one
    // goes through fromBytes.
    ProfileFile file = c.before.isNull() ? ProfileFile() : ProfileFile::fromBytes(c.before);
    c.edit(file);
    const ProfileFile::Bytes out = file.toBytes();
    ASSERT_TRUE(out.ok());
    // Comparing as std::string makes a failure print the two byte sequences as text.
    EXPECT_EQ(out.bytes.toStdString(), c.after.toStdString());
}

// Some outcomes are less obvious. A removed section also loses its trailing comment and blank
// lines, but not the comment above it. Each of \r and \n in a value becomes a blank, giving two
// spaces. A lone 0xB0 is not UTF-8, so the file stays Windows-1252 and the euro sign is written as
// 0x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEdit,
    testing::Values(
        EditCase{"NewFileIsCrlf", QByteArray(), set("Device Data", "Address", QStringLiteral("AE")),
                 "[Device Data]\r\nAddress=AE\r\n"},
        EditCase{"NamesCompareWithoutCase", "[device data]\r\naddress=10\r\n",
                 set("Device Data", "Address", QStringLiteral("AE")), "[device data]\r\naddress=AE\r\n"},
        EditCase{"FirstOccurrenceIsReplaced", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", set("A", "K", QStringLiteral("9")),
                 "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        EditCase{"ReplacedInPlaceWithoutItsBlanks", "[A]\r\n  k = old  \r\nz=1\r\n", set("A", "k", QStringLiteral("new")),
                 "[A]\r\nk=new\r\nz=1\r\n"},
        EditCase{"KeyAddedAtItsSectionsEnd", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", set("A", "z", QStringLiteral("3")),
                 "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        EditCase{"KeyAddedAfterATrailingComment", "[A]\r\nx=1\r\n; end of A\r\n[B]\r\n", set("A", "z", QStringLiteral("3")),
                 "[A]\r\nx=1\r\n; end of A\r\nz=3\r\n[B]\r\n"},
        EditCase{"NewSectionAtTheEnd", "[A]\r\nx=1\r\n", set("B", "y", QStringLiteral("2")),
                 "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        EditCase{"LastLineWithoutEndingGetsOne", "[A]\r\nx=1", set("A", "y", QStringLiteral("2")),
                 "[A]\r\nx=1\r\ny=2\r\n"},
        EditCase{"SectionDeletedWhole", "; top\r\n[A]\r\nx=1\r\n; about A\r\n\r\n[B]\r\ny=2\r\n",
                 [](ProfileFile& f) { f.removeSection(QStringLiteral("a")); }, "; top\r\n[B]\r\ny=2\r\n"},
        EditCase{"DeletingAMissingSectionChangesNothing", "[A]\r\nx=1\r\n",
                 [](ProfileFile& f) { f.removeSection(QStringLiteral("Z")); }, "[A]\r\nx=1\r\n"},
        EditCase{"CommentsAndUnknownSectionsKept",
                 ";made by hand\r\n[Other]\r\n  foo = \"bar\" \r\nloose line\r\n[A]\r\n;note=1\r\nx=1\r\n",
                 set("A", "x", QStringLiteral("2")),
                 ";made by hand\r\n[Other]\r\n  foo = \"bar\" \r\nloose line\r\n[A]\r\n;note=1\r\nx=2\r\n"},
        EditCase{"CommentIsNoKey", "[A]\r\n;x=1\r\n", set("A", "x", QStringLiteral("2")), "[A]\r\n;x=1\r\nx=2\r\n"},
        EditCase{"LfFileStaysLf", "[A]\nx=1\n", [](ProfileFile& f) {
                     // The second call adds section B at the end with an LF ending, because the
                     // last line ended in LF.
                     f.setValue(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
                     f.setValue(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
                 },
                 "[A]\nx=1\ny=2\n[B]\nz=3\n"},
        EditCase{"EachLineKeepsItsOwnEnding", "[A]\nx=1\r\ny=2\n", set("A", "x", QStringLiteral("5")),
                 "[A]\nx=5\r\ny=2\n"},
        EditCase{"ValueWithEqualsAndSemicolonWrittenRaw", "[A]\r\n", set("A", "0", QStringLiteral("a=b; c")),
                 "[A]\r\n0=a=b; c\r\n"},
        EditCase{"LineBreakInAValueBecomesABlank", QByteArray(), set("A", "d", QStringLiteral("one\r\ntwo")),
                 "[A]\r\nd=one  two\r\n"},
        EditCase{"Windows1252StaysWindows1252", "[A]\r\nd=Temp \xB0" "C\r\n", set("A", "e", QStringLiteral("5 \u20AC")),
                 "[A]\r\nd=Temp \xB0" "C\r\ne=5 \x80\r\n"},
        EditCase{"UndefinedWindows1252ByteKept", "[A]\r\nd=\x81\x8D\r\n", set("A", "e", QStringLiteral("x")),
                 "[A]\r\nd=\x81\x8D\r\ne=x\r\n"},
        EditCase{"Utf8StaysUtf8", "[A]\r\nd=\xC2\xB0\r\n", set("A", "e", QStringLiteral("\u20AC")),
                 "[A]\r\nd=\xC2\xB0\r\ne=\xE2\x82\xAC\r\n"},
        EditCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", set("a", "X", QStringLiteral("2")),
                 "\xEF\xBB\xBF[A]\r\nx=2\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// value is nullopt when the key or section is not found, and an empty QString when the key is
// present with nothing after =.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    std::optional<QString> value;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsThisValue)
{
    const ReadCase& c = GetParam();
    const ProfileFile file = ProfileFile::fromBytes(c.file);
    EXPECT_EQ(file.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.value);
}

// In the last case, the lone 0x9F is not valid UTF-8, so the whole file is read as Windows-1252.
// The three BOM bytes then become characters in front of [B], which is no longer a section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"BlanksTrimmed", "[ A ]\r\n\t k \t= \t v w \t\r\n", "a", "K", QStringLiteral("v w")},
        ReadCase{"DoubleQuotesDropped", "[A]\r\nk = \" v \"\r\n", "A", "k", QStringLiteral(" v ")},
        ReadCase{"SingleQuotesDropped", "[A]\r\nk='v'\r\n", "A", "k", QStringLiteral("v")},
        ReadCase{"UnpairedQuoteKept", "[A]\r\nk=\"v\r\n", "A", "k", QStringLiteral("\"v")},
        ReadCase{"FirstEqualsSplits", "[A]\r\nk=a=b;c\r\n", "A", "k", QStringLiteral("a=b;c")},
        ReadCase{"FirstSectionWins", "[A]\r\n[a]\r\nk=2\r\n", "A", "k", std::nullopt},
        ReadCase{"FirstKeyWins", "[A]\r\nK=1\r\nk=2\r\n", "A", "k", QStringLiteral("1")},
        ReadCase{"EmptyValue", "[A]\r\nk=\r\n", "A", "k", QString()},
        ReadCase{"KeyBeforeAnySectionIsNotInOne", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
        ReadCase{"LfLines", "[A]\nk=1\n", "A", "k", QStringLiteral("1")},
        ReadCase{"Windows1252Read", "[A]\r\nk=\x80 \xE9\r\n", "A", "k", QStringLiteral("\u20AC \u00E9")},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", QStringLiteral("1")},
        // Only at the file's start: further on it makes no section, in UTF-8 as in Windows-1252.
        ReadCase{"ByteOrderMarkInsideIsNoSection", "[A]\r\n\xEF\xBB\xBF[B]\r\nk=1\r\n", "A", "k", QStringLiteral("1")},
        ReadCase{"ByteOrderMarkInsideIsNoSectionIn1252", "[A]\r\n\xEF\xBB\xBF[B]\r\nk=1\x9F\r\n", "B", "k",
                 std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ProfileFile, Windows1252RefusesACharacterItCannotHold)
{
    // The lone 0xB0 is not valid UTF-8, which is what makes encoding() report Windows-1252.
    ProfileFile file = ProfileFile::fromBytes("[A]\r\nd=\xB0\r\n");
    ASSERT_EQ(file.encoding(), ProfileFile::Encoding::Windows1252);
    file.setValue(QStringLiteral("A"), QStringLiteral("e"), QStringLiteral("\u03A9"));
    // U+03A9 has no Windows-1252 byte, so toBytes returns no bytes and names the first character
    // it could not write, rather than substituting one.
    const ProfileFile::Bytes out = file.toBytes();
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(*out.unwritable, QChar(0x03A9));
    EXPECT_TRUE(out.bytes.isEmpty());
}

TEST(ProfileFile, EveryWindows1252ByteComesBackAsItWas)
{
    QByteArray all;
    // Starts at 0x20 and includes the bytes that Windows-1252 leaves undefined, such as 0x81 and
    // 0x8D. Each one must survive a decode and an encode unchanged.
    for (int b = 0x20; b < 0x100; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(tw::toWindows1252(tw::fromWindows1252(all)), all);
}

}  // namespace

// The Expert Mode data file, line by line, and the message list it is read into.
#include "formats/file_io.h"
#include "formats/expert_file.h"
#include "tools/expert/message_table.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::expert;

namespace {

// Notes are decoded as UTF-8, so texts such as "µs" keep their letter; the other fields are read
// as Latin-1.
MessageFields row(
    const char* address, const char* rw, const char* data, const char* stop, const char* delay, const char* notes = "")
{
    return { QString::fromLatin1(address), QString::fromLatin1(rw), QString::fromLatin1(data),
        QString::fromLatin1(stop), QString::fromLatin1(delay), QString::fromUtf8(notes) };
}

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

TEST(ExpertFile, WritesHeaderMessagesAndSequence)
{
    const std::vector<MessageFields> messages {
        {},
        row("A0", "Write", "00,12,TH,34", "Yes", "10", "first test"),
        {},
        row("A0", "Read", "XX,XX,PL", "No", "0"),
        row("", "", "", "", "", "only a note"),
        {},
    };
    // Empty rows write nothing. Each message line puts stop and delay before the data, with the
    // notes after "Comments: ". A row with only notes still writes its five empty fields, and the
    // sequence line comes last.
    EXPECT_EQ(expertFileLines(messages, QStringLiteral("02,04")),
        lines({ "Expert Mode Data File", "A0,Write,Yes,10,00,12,TH,34,Comments: first test", "A0,Read,No,0,XX,XX,PL",
            ",,,,,Comments: only a note", "Sequence:02,04" }));
}

TEST(ExpertFile, OnlyRowTwoFilled)
{
    const std::vector<MessageFields> messages { {}, row("40", "Write", "01", "Yes", "5"), {} };
    EXPECT_EQ(expertFileLines(messages, QStringLiteral("01,02,03,04,05,06,07,08,09,10")),
        lines({ "Expert Mode Data File", "40,Write,Yes,5,01", "Sequence:01,02,03,04,05,06,07,08,09,10" }));
}

TEST(ExpertFile, BytesAreCrLfLines)
{
    // Every line ends in CRLF, the last one included.
    EXPECT_EQ(encodeLines(lines({ "Expert Mode Data File", "Sequence:01" })),
        QByteArray("Expert Mode Data File\r\nSequence:01\r\n"));
}

TEST(ExpertFile, ReadsTheThreeHeaders)
{
    // The header must match one of three texts exactly: a change of case or a trailing blank makes
    // it fail, and no lines at all give no document.
    for (const char* header : { "Expert Mode Data File", "Tarnwick Data File", "Pellworth Data File" })
        EXPECT_TRUE(parseExpertFile(lines({ header, "A0,Write,Yes,1,00" }))) << header;
    for (const char* header : { "expert mode data file", "Expert Mode Data File ", "", "Universal" })
        EXPECT_FALSE(parseExpertFile(lines({ header, "A0,Write,Yes,1,00" }))) << header;
    EXPECT_FALSE(parseExpertFile({}));
}

TEST(ExpertFile, ReadsLinesByTheirRules)
{
    const auto document = parseExpertFile(lines({
        "Pellworth Data File",
        "A0,Write,Yes,10,00,12,TH,34,Comments: first test",
        "",
        "// a comment of the file's own",
        "A0,Write,Yes,5,01,02,Comments: a/b",
        "A0,Read,No",
        "Sequence:03,01",
        "42,Write,Yes,7,FF,Comments: x,Comments: y",
    }));
    ASSERT_TRUE(document);
    // Only the first line, the Read line and the 42 line become messages; the blank line, the "//"
    // line and the line with "a/b" give none. A short line leaves data and delay empty, a message
    // after the Sequence line is still read, and only the first "Comments: " splits off the notes.
    ASSERT_EQ(document->messages.size(), 3U);
    EXPECT_EQ(document->messages[0], row("A0", "Write", "00,12,TH,34", "Yes", "10", "first test"));
    EXPECT_EQ(document->messages[1], row("A0", "Read", "", "No", ""));
    EXPECT_EQ(document->messages[2], row("42", "Write", "FF", "Yes", "7", "x,Comments: y"));
    EXPECT_EQ(document->sequence, QStringLiteral("03,01"));
}

TEST(ExpertFile, SequenceLineIsOptionalAndCappedAt255)
{
    // Without a Sequence line, sequence holds no value at all; a 300-character sequence keeps its
    // first 255.
    EXPECT_FALSE(parseExpertFile(lines({ "Expert Mode Data File" }))->sequence);
    const QString longSequence = QStringLiteral("01,").repeated(100);
    const auto document = parseExpertFile({ QStringLiteral("Expert Mode Data File"), "Sequence:" + longSequence });
    EXPECT_EQ(document->sequence, longSequence.left(255));
}

TEST(ExpertFile, DecodesCrLfLfBomAndLatin1)
{
    // LF and CRLF both end lines, and a leading UTF-8 byte order mark is dropped. A byte that is
    // not valid UTF-8, such as 0xB5, is read as Latin-1, while valid UTF-8 is read as UTF-8; both
    // give µ.
    EXPECT_EQ(decodeLines("Expert Mode Data File\r\nA0,Write\r\n"), lines({ "Expert Mode Data File", "A0,Write" }));
    EXPECT_EQ(decodeLines("\xEF\xBB\xBFH\nA0"), lines({ "H", "A0" }));
    EXPECT_EQ(decodeLines("a\xB5s\n"), lines({ "aµs" }));
    EXPECT_EQ(decodeLines("a\xC2\xB5s\n"), lines({ "aµs" }));
}

TEST(ExpertFile, RoundTripThroughAFile)
{
    MessageTable table;
    // Only rows 1 and 4 of the 32-row table are filled. The empty rows drop out on save, so the
    // reread table has 2 rows in the same order.
    table.setFields(1, row("A0", "Write", "00,12,TH,34", "Yes", "10", "first test, 5 µs"));
    table.setFields(4, row("A0", "Read", "XX,XX,PL", "No", "0"));
    const QString sequence = QStringLiteral("02,05,02");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(saveWholeFile(path, encodeLines(expertFileLines(table.messages(), sequence))).ok);
    const auto bytes = readWholeFile(path);
    ASSERT_TRUE(bytes);
    const auto document = parseExpertFile(decodeLines(*bytes));
    ASSERT_TRUE(document);
    MessageTable reread;
    reread.load(document->messages);
    ASSERT_EQ(reread.rowCount(), 2);
    EXPECT_EQ(reread.fields(0), table.fields(1));
    EXPECT_EQ(reread.fields(1), table.fields(4));
    EXPECT_EQ(document->sequence, sequence);
    // Written again, the file is the same, line for line.
    EXPECT_EQ(encodeLines(expertFileLines(reread.messages(), *document->sequence)), *bytes);
}

// ---- The message list ----

class Table : public testing::Test {
protected:
    MessageTable table;
    // The tester checks every model change and, in Fatal mode, aborts the test at the first
    // inconsistency.
    QAbstractItemModelTester tester { &table, QAbstractItemModelTester::FailureReportingMode::Fatal };

    QString cell(int r, int c) const { return table.data(table.index(r, c)).toString(); }
    QStringList addresses() const
    {
        QStringList list;
        for (int r = 0; r < table.rowCount(); ++r)
            list << cell(r, MessageTable::Address);
        return list;
    }
    // An empty string leaves its row empty, so fill({ "", "10" }) fills only row 1.
    void fill(std::initializer_list<const char*> addressesInOrder)
    {
        table.reset(static_cast<int>(addressesInOrder.size()));
        int r = 0;
        for (const char* a : addressesInOrder)
            if (*a)
                table.setFields(r++, row(a, "Write", "00", "Yes", "0"));
            else
                ++r;
    }
};

TEST_F(Table, StartsWith32NumberedRows)
{
    ASSERT_EQ(table.rowCount(), 32);
    EXPECT_EQ(cell(0, MessageTable::MsgNo), QStringLiteral("1"));
    EXPECT_EQ(cell(31, MessageTable::MsgNo), QStringLiteral("32"));
    EXPECT_EQ(cell(31, MessageTable::Start), QStringLiteral("ST"));
    const QStringList titles { "Msg #", "Start", "Address", "R/W", "Data", "Stop?", "Delay", "Notes" };
    for (int c = 0; c < MessageTable::ColumnCount; ++c)
        EXPECT_EQ(table.headerData(c, Qt::Horizontal).toString(), titles.at(c));
}

// insertAfter(0) puts an empty row at index 1 and pushes the rest down. After row 0 is removed,
// the numbers start again at 1.
TEST_F(Table, InsertDeleteRenumber)
{
    fill({ "10", "20", "30" });
    table.clearMessage(2);
    EXPECT_EQ(cell(2, MessageTable::Start), QString());
    table.insertAfter(0);
    EXPECT_EQ(addresses(), QStringList({ "10", "", "20", "" }));
    EXPECT_EQ(cell(3, MessageTable::MsgNo), QStringLiteral("4"));
    EXPECT_EQ(cell(3, MessageTable::Start), QStringLiteral("ST"));
    table.removeMessage(0);
    EXPECT_EQ(addresses(), QStringList({ "", "20", "" }));
    EXPECT_EQ(cell(0, MessageTable::MsgNo), QStringLiteral("1"));
}

// Removing the only row leaves one empty row, so the table never has zero rows.
TEST_F(Table, DeletingTheLastRowLeavesAnEmptyOne)
{
    fill({ "10" });
    table.removeMessage(0);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_TRUE(table.fields(0).isEmpty());
    EXPECT_EQ(cell(0, MessageTable::Start), QStringLiteral("ST"));
}

// compact drops empty rows and keeps the order of the rest. On a reset table that holds only empty
// rows, it still leaves one.
TEST_F(Table, CompactRemovesEmptyRowsKeepsOne)
{
    fill({ "", "10", "", "", "20", "" });
    table.compact();
    EXPECT_EQ(addresses(), QStringList({ "10", "20" }));
    table.reset();
    table.compact();
    EXPECT_EQ(table.rowCount(), 1);
}

// A row that has only notes counts as filled.
TEST_F(Table, NotesAloneKeepARow)
{
    fill({ "", "" });
    table.setFields(0, row("", "", "", "", "", "keep me"));
    table.compact();
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.fields(0).notes, QStringLiteral("keep me"));
}

// rowId stays with its row when rows move, and rowOfId gives -1 once that row is removed. Loading
// an empty list still leaves one row.
TEST_F(Table, RowsKeepTheirIdentity)
{
    fill({ "10", "20", "30" });
    const auto id = table.rowId(1);
    table.insertAfter(0);
    EXPECT_EQ(table.rowOfId(id), 2);
    table.removeMessage(2);
    EXPECT_EQ(table.rowOfId(id), -1);
    table.load({ row("40", "Write", "", "Yes", "") });
    EXPECT_EQ(table.rowCount(), 1);
    table.load({});
    EXPECT_EQ(table.rowCount(), 1);
}

} // namespace

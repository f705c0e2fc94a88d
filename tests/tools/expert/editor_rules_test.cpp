// The editors' rules without their windows: what a row opens as, what the cells
// come back as, completion, and the sequence cells with their limit.
#include "tools/expert/editor_rules.h"

#include <gtest/gtest.h>

using namespace tw::expert;

namespace {

// Builds a QStringList from Latin-1 literals, so that the expected cell lists below can be written
// as brace lists.
QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

TEST(MessageEditorRules, EmptyRowOpensAsDefaults)
{
    const EditorContent c = editorContent({});
    EXPECT_EQ(c.address, QStringLiteral("A0"));
    EXPECT_TRUE(c.write);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.cells, cells({ "FF" }));
    EXPECT_TRUE(c.stop);
    EXPECT_EQ(c.delay, QStringLiteral("0"));
}

TEST(MessageEditorRules, FilledRowOpensAsItIs)
{
    // The fields go in order: address, direction, comma-separated tokens, stop, delay, notes. The
    // token count becomes the byte count (4 here), and a delay of "0250" opens as "250".
    const EditorContent c = editorContent({ QStringLiteral("42"), QStringLiteral("Read"), QStringLiteral("00,12,TH,34"),
        QStringLiteral("No"), QStringLiteral("0250"), QStringLiteral("note") });
    EXPECT_EQ(c.address, QStringLiteral("42"));
    EXPECT_FALSE(c.write);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c.cells, cells({ "00", "12", "TH", "34" }));
    EXPECT_FALSE(c.stop);
    EXPECT_EQ(c.delay, QStringLiteral("250"));
    EXPECT_EQ(c.notes, QStringLiteral("note"));
}

TEST(MessageEditorRules, DataFromCells)
{
    struct Case {
        QStringList cells;
        int count;
        const char* data;
    };
    // Each case gives cells and a byte count, and the row text they make. A count below the cells
    // keeps the first ones, while a count above them pads with FF ("XX" at 3 gives "XX,FF,FF"). A
    // single digit gets a leading 0, lower case is raised, a blank or space-only cell becomes FF,
    // and a count of 0 gives an empty text.
    const Case cases[] = {
        { cells({ "00", "12", "TH", "34" }), 4, "00,12,TH,34" },
        { cells({ "00", "12", "TH", "34" }), 2, "00,12" },
        { cells({ "5" }), 1, "05" },
        { cells({ "a" }), 1, "0A" },
        { cells({ "5 " }), 1, "05" },
        { cells({ "", "  " }), 2, "FF,FF" },
        { cells({ "XX" }), 3, "XX,FF,FF" },
        { cells({ "12" }), 0, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataFromCells(c.cells, c.count), QString::fromLatin1(c.data)) << c.data;
}

TEST(MessageEditorRules, Completion)
{
    // Tab completion turns an empty cell into 00, pads one digit to two and leaves a token such as
    // TH as it is. Address completion works the same way, except that an empty address becomes A0.
    EXPECT_EQ(completeCellOnTab(QString()), QStringLiteral("00"));
    EXPECT_EQ(completeCellOnTab(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(completeCellOnTab(QStringLiteral("TH")), QStringLiteral("TH"));
    EXPECT_EQ(completeAddress(QString()), QStringLiteral("A0"));
    EXPECT_EQ(completeAddress(QStringLiteral("4")), QStringLiteral("04"));
    EXPECT_EQ(completeAddress(QStringLiteral("4E")), QStringLiteral("4E"));
}

TEST(SequenceEditorRules, CellsFromText)
{
    // The text is spread over all kSequenceCells cells; the cells after the last number stay
    // empty.
    const QStringList c = sequenceCells(QStringLiteral("03,12,07"));
    ASSERT_EQ(c.size(), kSequenceCells);
    EXPECT_EQ(c.mid(0, 4), cells({ "03", "12", "07", "" }));
}

TEST(SequenceEditorRules, TextFromCellsSkipsAndPads)
{
    // Cells holding 0, 00 or only spaces are skipped and single digits are padded, so 3, 0, 12,
    // 00, spaces, 7 (cell 9) and 64 (cell 63) give "03,12,07,64". All-empty cells give an empty
    // text.
    QStringList c(kSequenceCells);
    c[0] = QStringLiteral("3");
    c[1] = QStringLiteral("0");
    c[2] = QStringLiteral("12");
    c[3] = QStringLiteral("00");
    c[4] = QStringLiteral("  ");
    c[9] = QStringLiteral("7");
    c[63] = QStringLiteral("64");
    EXPECT_EQ(sequenceFromCells(c), QStringLiteral("03,12,07,64"));
    EXPECT_EQ(sequenceFromCells(QStringList(kSequenceCells)), QString());
}

TEST(SequenceEditorRules, AboveTheLimitWritesNothing)
{
    // Message 65 is above the 64 the sequencer takes, so sequenceFromCells gives a result that
    // tests false instead of a text.
    QStringList c(kSequenceCells);
    c[0] = QStringLiteral("3");
    c[5] = QStringLiteral("65");
    EXPECT_FALSE(sequenceFromCells(c));
}

} // namespace

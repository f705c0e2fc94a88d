/*
 * Tests the core of the universal tool without any window. A body is a string of cells (two hex
 * digits, "S ", "W " or "R ") ending in "P"; split turns it into boxes, the key functions edit the
 * boxes, and capture joins them back. send puts one Message (address, direction, body) on a
 * scripted adapter and returns the status code, the body with read bytes filled in, and any cell
 * that is no number. writeRecord and readRecord turn five messages and a sequence into a 300-byte
 * file record and back, and readRecord also takes an older 240-byte layout.
 */
#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"
#include "tools/universal/universal_body.h"
#include "tools/universal/universal_message.h"

namespace tw::universal {
namespace {

// Joins cells into one body string with no separator. Each cell keeps its width, so "S " keeps its
// space.
QString cells(std::initializer_list<const char*> list)
{
    QString body;
    for (const char* c : list)
        body += QString::fromLatin1(c);
    return body;
}

// A key on a cell of a body: what the body is afterwards (nothing: unchanged).
struct KeyCase {
    const char* name;
    QString body;
    int cell;
    // The key under test, given the boxes and a cell index. It gives an Edit, or nothing where the
    // key is refused.
    std::optional<Edit> (*key)(QStringList, int);
    // nullopt means the key must be refused; otherwise this is the body capture must return from
    // the Edit. An Edit whose body equals the given one, as for the triplet's address, differs
    // from a refusal.
    std::optional<QString> after;
};

TEST(UniversalBody, EditingKeys)
{
    // initialBody is the 22 cells 00 to 21 followed by P, 45 characters, and insert refuses it.
    const QString full = initialBody();
    // A triplet is S, its address and its direction; here it is followed by one data cell, FF.
    const QString triplet = cells({"00", "01", "S ", "A0", "W ", "FF", "12", "P"});
    // S drops every cell from the chosen one on and puts the triplet with one FF in their place,
    // so cell 3 of 00..05 keeps 00 01 02. On the full body cell 11 is taken (full.left(22) keeps
    // cells 0 to 10) and cell 12 is refused. A second S is refused. R on a direction makes it a
    // read, while R on a data cell is refused.
    const KeyCase cases[] = {
        {"insert into a full body", full, 3, insertKey, std::nullopt},
        {"insert", cells({"00", "01", "P"}), 1, insertKey, cells({"00", "FF", "01", "P"})},
        {"insert before P", cells({"00", "P"}), 1, insertKey, cells({"00", "FF", "P"})},
        {"insert on the triplet's address does nothing", triplet, 3, insertKey, triplet},
        {"insert on the S cell inserts before the triplet", triplet, 2, insertKey,
         cells({"00", "01", "FF", "S ", "A0", "W ", "FF", "12", "P"})},
        {"delete the only data cell", cells({"00", "P"}), 0, deleteKey, std::nullopt},
        {"delete one of two", cells({"00", "01", "P"}), 0, deleteKey, cells({"01", "P"})},
        {"delete on P", cells({"00", "01", "P"}), 2, deleteKey, std::nullopt},
        {"delete the S cell removes the triplet", triplet, 2, deleteKey, cells({"00", "01", "FF", "12", "P"})},
        {"delete the triplet's direction does nothing", triplet, 4, deleteKey, triplet},
        {"S on cell 3", cells({"00", "01", "02", "03", "04", "05", "P"}), 3, sKey,
         cells({"00", "01", "02", "S ", "A0", "W ", "FF", "P"})},
        {"S on cell 12", full, 12, sKey, std::nullopt},
        {"S on cell 11", full, 11, sKey, full.left(22) + QStringLiteral("S A0W FFP")},
        {"a second S", triplet, 0, sKey, std::nullopt},
        {"S on the P cell inserts the triplet before it", cells({"00", "01", "P"}), 2, sKey,
         cells({"00", "01", "S ", "A0", "W ", "FF", "P"})},
        {"S on an only P", cells({"P"}), 0, sKey, cells({"S ", "A0", "W ", "FF", "P"})},
        {"R on the direction", triplet, 4, rKey, cells({"00", "01", "S ", "A0", "R ", "FF", "FF", "P"})},
        {"R on a data cell", triplet, 5, rKey, std::nullopt},
        {"W on a write direction", triplet, 4, wKey, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // split takes the body apart afresh for each case.
        const auto edit = c.key(split(c.body), c.cell);
        if (!c.after) {
            EXPECT_FALSE(edit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(edit.has_value()) << c.name;
        // Compared as std::string so that a mismatch prints both bodies.
        EXPECT_EQ(capture(edit->boxes).toStdString(), c.after->toStdString()) << c.name;
    }
}

TEST(UniversalBody, RAndWKeepTheAddressEvenAndWLeavesTheData)
{
    QStringList boxes = split(cells({"S ", "A3", "W ", "12", "P"}));
    auto read = rKey(boxes, 2);
    ASSERT_TRUE(read);
    // R clears the low bit of the address (A3 to A2) and sets the data cell after the triplet to
    // FF.
    EXPECT_EQ(capture(read->boxes).toStdString(), "S A2R FFP");
    read->boxes[3] = QStringLiteral("34");
    const auto write = wKey(read->boxes, 2);
    ASSERT_TRUE(write);
    // W keeps the 34 written into the data cell.
    EXPECT_EQ(capture(write->boxes).toStdString(), "S A2W 34P");
}

TEST(UniversalBody, OneDigitCellsAreCompletedBeforeTheBodyIsTaken)
{
    QStringList boxes = split(cells({"00", "01", "P"}));
    // A one-digit cell, as a user might leave it. insertKey completes it to 07 before inserting FF
    // in front of it.
    boxes[1] = QStringLiteral("7");
    const auto edit = insertKey(boxes, 1);
    ASSERT_TRUE(edit);
    EXPECT_EQ(capture(edit->boxes).toStdString(), "00FF07P");
    // An empty cell becomes FF, one digit gets a leading 0, and P stays. writeAddress clears the
    // low bit, A1 to A0.
    EXPECT_EQ(completeCell(QString()).toStdString(), "FF");
    EXPECT_EQ(completeCell(QStringLiteral("7")).toStdString(), "07");
    EXPECT_EQ(completeCell(QStringLiteral("P")).toStdString(), "P");
    EXPECT_EQ(writeAddress(QStringLiteral("A1")).toStdString(), "A0");
    EXPECT_EQ(initialBody().size(), 45);
}

// A Message sent to an adapter prepared by script, with the transcript, status code and body
// expected afterwards.
struct SendCase {
    const char* name;
    Message message;
    std::function<void(ScriptedAdapter&)> script;
    const char* transcript;
    StatusCode code;
    const char* bodyAfter;
};

TEST(UniversalBody, ASequenceSendsItsDigitsOneToFiveOnly)
{
    // Only the characters 1 to 5 count, kept in their order. In "0619x3" followed by a non-ASCII
    // digit, only 1 and 3 survive.
    EXPECT_EQ(sequenceNumbers(QStringLiteral("5421")), (std::vector<int>{5, 4, 2, 1}));
    EXPECT_EQ(sequenceNumbers(QStringLiteral("0619x3\u0662")), (std::vector<int>{1, 3}));
    EXPECT_TRUE(sequenceNumbers(QString()).empty());
}

TEST(UniversalSend, TranscriptsAndCodes)
{
    const auto none = [](ScriptedAdapter&) {};
    // Bytes are counted from the address (0 is A0). Code 1 is a refused address and 2 a refused
    // data byte. A read whose acknowledge comes back wrong gives 3, and a failed START or repeated
    // START reports its own status, shown in hex in parentheses (128 as 80). A read fills its FF
    // cells with the bytes read, as in "010203P", and any failure leaves the body as given.
    const SendCase cases[] = {
        {"write", {"A0", "W ", "0001P"}, none, "S A0 00 01 P", 0, "0001P"},
        {"second byte refused", {"A0", "W ", "000102P"}, [](auto& b) { b.refuseByte(2); }, "S A0 00 01* P", 2,
         "000102P"},
        {"address refused", {"A0", "W ", "00P"}, [](auto& b) { b.refuseByte(0); }, "S A0* P", 1, "00P"},
        {"odd answer reported as it is", {"A0", "W ", "00P"}, [](auto& b) { b.answerPut(1, 0x04); }, "S A0 00* P", 4,
         "00P"},
        {"start fails", {"A0", "W ", "00P"}, [](auto& b) { b.failStart(0, 8); }, "S(08) P", 8, "00P"},
        {"read three", {"A0", "R ", "FFFFFFP"}, [](auto& b) { b.queueReads({1, 2, 3}); }, "S A1 [01+] [02+] [03] P",
         0, "010203P"},
        {"read corrupted", {"A0", "R ", "FFFFP"}, [](auto& b) { b.answerRead(0, 1, 0x80); }, "S A1 [01+] P", 3,
         "FFFFP"},
        {"write then read", {"A0", "W ", "10S A0R FFFFP"}, [](auto& b) { b.queueReads({0xAB, 0xCD}); },
         "S A0 10 Sr A1 [AB+] [CD] P", 0, "10S A0R ABCDP"},
        {"read then write", {"A0", "R ", "FFS 40W 12P"}, [](auto& b) { b.queueReads({0x77}); },
         "S A1 [77] Sr 40 12 P", 0, "77S 40W 12P"},
        {"repeated START fails", {"A0", "W ", "10S A0R FFP"}, [](auto& b) { b.failStart(1, 128); },
         "S A0 10 Sr(80) P", 128, "10S A0R FFP"},
        {"second address refused", {"A0", "W ", "10S A0R FFP"}, [](auto& b) { b.refuseByte(2); },
         "S A0 10 Sr A1* P", 1, "10S A0R FFP"},
        {"empty second part", {"A0", "W ", "10S 42W P"}, none, "S A0 10 Sr 42 P", 0, "10S 42W P"},
    };
    // Byte by byte, and as whole messages to an adapter that takes them: the
    // same transcripts, codes and bodies.
    for (const bool messages : {false, true})
        for (const SendCase& c : cases) {
            // Only a byte-level adapter answers a byte with anything but ACK or NACK.
            if (messages && std::string_view(c.name) == "odd answer reported as it is")
                continue;
            ScriptedAdapter bus;
            bus.setMovesMessages(messages);
            // The script is applied after the mode is set, on the same adapter.
            c.script(bus);
            const SendResult result = send(bus, c.message);
            const std::string path = messages ? " (messages)" : " (bytes)";
            EXPECT_EQ(bus.transcript(), c.transcript) << c.name << path;
            EXPECT_EQ(result.code, c.code) << c.name << path;
            EXPECT_EQ(result.body.toStdString(), c.bodyAfter) << c.name << path;
            EXPECT_FALSE(result.notANumber) << c.name << path;
            // Whole-message mode sends every case as exactly one transfer, failures included; byte
            // mode uses none.
            EXPECT_EQ(bus.transfers(), messages ? 1 : 0) << c.name << path;
        }
}

TEST(UniversalSend, ACellThatIsNoNumberSendsNothing)
{
    // Each of these has a cell that is not two hex digits, in the data, the address, the second
    // address or the second part's data. send finds it before putting anything on the bus.
    for (const Message& m : {Message{"A0", "W ", "00ZZP"}, Message{"G0", "W ", "00P"}, Message{"A0", "W ", "00S X0W 12P"},
                             Message{"A0", "R ", "FFS 40W 1ZP"}}) {
        ScriptedAdapter bus;
        const SendResult result = send(bus, m);
        EXPECT_TRUE(result.notANumber.has_value()) << m.body.toStdString();
        EXPECT_EQ(bus.transcript(), "") << m.body.toStdString();
    }
}

UniversalData sample()
{
    UniversalData data;
    // The addresses are 40, 42, 44, 46 and 48 in upper-case hex. Counting from 0, even messages
    // write and odd ones read. The fifth holds the full 45-character body and the rest the
    // 11-character "12S A0R FFP".
    for (int g = 0; g < 5; ++g)
        data.messages[static_cast<std::size_t>(g)] = {QStringLiteral("%1").arg(0x40 + 2 * g, 2, 16).toUpper(),
                                                      g % 2 ? QStringLiteral("R ") : QStringLiteral("W "),
                                                      g == 4 ? initialBody() : QStringLiteral("12S A0R FFP")};
    data.sequence = QStringLiteral("5421");
    return data;
}

TEST(UniversalFile, TheRecordIsLaidOutFieldByFieldAndReadsBack)
{
    // After a 9-byte tag come five 55-byte messages from offset 9 (message 2 at 64). Each has a
    // 4-byte address field, a 4-byte direction field, and a body field whose length byte sits at
    // offset 8 (17 for message 1, 9+4*55+8 = 237 for message 5). The sequence sits at 9+5*55 =
    // 284, making 300 bytes. Each field is a length byte followed by its characters.
    const QByteArray record = writeRecord(sample());
    ASSERT_EQ(record.size(), 300);
    EXPECT_EQ(record.left(9), QByteArray("Univers02"));
    EXPECT_EQ(record.mid(9, 3), QByteArray("\x02" "40", 3));     // message 1 address
    EXPECT_EQ(record.mid(13, 3), QByteArray("\x02W ", 3));       // message 1 direction
    EXPECT_EQ(record.at(17), char(11));                          // message 1 body length
    EXPECT_EQ(record.mid(64, 3), QByteArray("\x02" "42", 3));     // message 2 address
    EXPECT_EQ(record.at(237), char(45));                         // message 5 body length
    EXPECT_EQ(record.mid(284, 5), QByteArray("\x04" "5421", 5));  // sequence
    const auto back = readRecord(record);
    ASSERT_TRUE(back);
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(back->messages[static_cast<std::size_t>(g)].address, sample().messages[static_cast<std::size_t>(g)].address);
        EXPECT_EQ(back->messages[static_cast<std::size_t>(g)].direction,
                  sample().messages[static_cast<std::size_t>(g)].direction);
        EXPECT_EQ(back->messages[static_cast<std::size_t>(g)].body, sample().messages[static_cast<std::size_t>(g)].body);
    }
    EXPECT_EQ(back->sequence, QStringLiteral("5421"));
}

TEST(UniversalFile, TheOlderRecordIsRead)
{
    // The older record is 240 bytes with the tag "Universal". Its messages sit 43 bytes apart from
    // offset 9, with the same address, direction and body offsets inside each, and the sequence
    // sits at 9+5*43 = 224.
    QByteArray record(240, '\0');
    record.replace(0, 9, "Universal");
    for (int g = 0; g < 5; ++g) {
        const int base = 9 + 43 * g;
        record.replace(base, 3, "\x02" "A4");
        record.replace(base + 4, 3, "\x02R ");
        record.replace(base + 8, 6, "\x05" "0102P");
    }
    record.replace(224, 4, "\x03" "123");
    const auto data = readRecord(record);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->messages[4].address, QStringLiteral("A4"));
    EXPECT_EQ(data->messages[4].direction, QStringLiteral("R "));
    EXPECT_EQ(data->messages[4].body, QStringLiteral("0102P"));
    EXPECT_EQ(data->sequence, QStringLiteral("123"));
}

TEST(UniversalFile, AnythingElseIsRefused)
{
    const QByteArray good = writeRecord(sample());
    QByteArray longBody = good;
    longBody[17] = char(47);  // longer than its field
    QByteArray longSequence = good;
    longSequence[284] = char(12);
    // Refused are another tag, a record one byte short, a tag alone, nothing at all, a body length
    // of 47 (the body field from 18 to 63 holds 46), and a sequence length of 12. On failure the
    // first 12 bytes are printed in hex.
    for (const QByteArray& bad : {QByteArray("Universe3") + good.mid(9), good.left(299), QByteArray("Univers02"),
                                  QByteArray(), longBody, longSequence})
        EXPECT_FALSE(readRecord(bad).has_value()) << bad.left(12).toHex().toStdString();
}

}  // namespace
}  // namespace tw::universal

/*
 * Checks how RegisterAccess turns register reads and writes into START, address, data and STOP
 * steps on a ScriptedAdapter, whose fault script decides which step goes wrong. A table of cases
 * pairs each operation with a fault, the exact bus transcript and the returned code, and the whole
 * table runs twice: byte by byte and as whole messages. Both paths must give the same transcripts
 * and codes, and report each code exactly once. Other tests cover the strict acknowledge option,
 * chained register operations sharing one STOP, sequences that cannot become a message, what a
 * failed read leaves in the caller's buffer, and the order of hooks around a failed write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bus/register_access.h"
#include "bus/scripted_adapter.h"

namespace tw {
namespace {

// Each shape runs against a scripted bus; the script says what goes wrong.
struct Case {
    const char* name;
    // Sets up the adapter's faults before the operation runs; `none` leaves every byte answered.
    std::function<void(ScriptedAdapter&)> script;
    std::function<StatusCode(RegisterAccess&)> shape;
    // In transcripts, "Sr" is a repeated START, "*" marks a refused byte, "[xx]" a byte read, "+"
    // a read byte followed by another, and "S(xx)" a START that failed with that code.
    const char* transcript;
    // 0 is success; 1 follows a refused address, 2 a refused register or data byte, 3 a wrong
    // status after a read byte; a failed START's code comes back unchanged.
    StatusCode code;
};

// The slave address is not passed here: it comes from the provider given to RegisterAccess, 0x40
// in every case.
StatusCode writeByte(RegisterAccess& bus) { return bus.WriteByte(0x03, 0x7F); }
StatusCode writeWord(RegisterAccess& bus) { return bus.WriteWord(0x02, 0x12, 0x34); }
StatusCode writeOne(RegisterAccess& bus) { return bus.WriteOneByte(0x5A); }
// Writes the register pointer, then a repeated START to the read address 0x41 (write address plus
// one).
StatusCode readByte(RegisterAccess& bus)
{
    std::uint8_t v = 0;
    return bus.ReadByte(0x00, v);
}
StatusCode readWord(RegisterAccess& bus)
{
    std::array<std::uint8_t, 2> v{};
    return bus.ReadWord(0x00, v);
}
StatusCode readFour(RegisterAccess& bus)
{
    std::array<std::uint8_t, 4> v{};
    // The read length comes from the array's size, so this reads four bytes starting at register
    // 0x10.
    return bus.ReadBytes(0x10, v);
}

// The port expanders and bus switches: no register pointer.
StatusCode writeDirect(RegisterAccess& bus)
{
    const std::uint8_t data[] = {0x34, 0x12};
    // Takes the address explicitly, and the data follows the address with no register pointer in
    // front of it.
    return bus.WriteDirectAt(0x40, data);
}
StatusCode readDirect(RegisterAccess& bus)
{
    std::uint8_t v = 0;
    // Goes straight to the read address 0x41 with no pointer write, so the transcript starts "S
    // 41".
    return bus.ReadDirectAt(0x40, {&v, 1});
}
StatusCode readDirectTwo(RegisterAccess& bus)
{
    std::array<std::uint8_t, 2> v{};
    return bus.ReadDirectAt(0x40, v);
}

const auto none = [](ScriptedAdapter&) {};

// refuseByte(n) counts every byte sent in the transaction from 0, address bytes included; for
// ReadByte, 2 is the read address. failStart(n, code) fails the n-th START, 1 being the repeated
// one. answerRead(i, value, status) sets read byte i and the status after it: 0x00 is expected
// before the last byte and 0x80 after it, and any other status ends the read with code 3. A read
// byte the script never set appears as FF.
const Case kCases[] = {
    {"WriteByte ok", none, writeByte, "S 40 03 7F P", 0},
    {"WriteByte address refused", [](auto& b) { b.refuseByte(0); }, writeByte, "S 40* P", 1},
    {"WriteByte register refused", [](auto& b) { b.refuseByte(1); }, writeByte, "S 40 03* P", 2},
    {"WriteByte data refused", [](auto& b) { b.refuseByte(2); }, writeByte, "S 40 03 7F* P", 2},
    {"WriteByte START fails", [](auto& b) { b.failStart(0, 128); }, writeByte, "S(80) P", 128},
    {"WriteWord ok", none, writeWord, "S 40 02 12 34 P", 0},
    {"WriteWord first data refused, nothing after it", [](auto& b) { b.refuseByte(2); }, writeWord,
     "S 40 02 12* P", 2},
    {"WriteWord second data refused", [](auto& b) { b.refuseByte(3); }, writeWord, "S 40 02 12 34* P", 2},
    {"WriteOneByte ok", none, writeOne, "S 40 5A P", 0},
    {"WriteOneByte address refused", [](auto& b) { b.refuseByte(0); }, writeOne, "S 40* P", 1},
    {"WriteOneByte data refused", [](auto& b) { b.refuseByte(1); }, writeOne, "S 40 5A* P", 2},
    {"ReadByte ok", [](auto& b) { b.queueReads({0x3C}); }, readByte, "S 40 00 Sr 41 [3C] P", 0},
    {"ReadByte address refused", [](auto& b) { b.refuseByte(0); }, readByte, "S 40* P", 1},
    {"ReadByte register refused", [](auto& b) { b.refuseByte(1); }, readByte, "S 40 00* P", 2},
    {"ReadByte repeated START fails", [](auto& b) { b.failStart(1, 8); }, readByte, "S 40 00 Sr(08) P", 8},
    {"ReadByte read address refused", [](auto& b) { b.refuseByte(2); }, readByte, "S 40 00 Sr 41* P", 1},
    {"ReadByte status after the last byte not 0x80", [](auto& b) { b.answerRead(0, 0x3C, 0x00); }, readByte,
     "S 40 00 Sr 41 [3C] P", 3},
    {"ReadByte first START fails", [](auto& b) { b.failStart(0, 255); }, readByte, "S(FF) P", 255},
    {"ReadWord ok", [](auto& b) { b.queueReads({0x12, 0x34}); }, readWord, "S 40 00 Sr 41 [12+] [34] P", 0},
    {"ReadWord status after the first byte not 0x00: no second byte",
     [](auto& b) { b.answerRead(0, 0x12, 0x80); }, readWord, "S 40 00 Sr 41 [12+] P", 3},
    {"ReadWord status after the last byte wrong", [](auto& b) { b.answerRead(1, 0x34, 0x00); }, readWord,
     "S 40 00 Sr 41 [FF+] [34] P", 3},
    {"ReadBytes four", [](auto& b) { b.queueReads({1, 2, 3, 4}); }, readFour,
     "S 40 10 Sr 41 [01+] [02+] [03+] [04] P", 0},
    {"WriteDirect two bytes", none, writeDirect, "S 40 34 12 P", 0},
    {"WriteDirect address refused", [](auto& b) { b.refuseByte(0); }, writeDirect, "S 40* P", 1},
    {"WriteDirect first byte refused, nothing after it", [](auto& b) { b.refuseByte(1); }, writeDirect,
     "S 40 34* P", 2},
    {"WriteDirect any non-zero answer is a refusal", [](auto& b) { b.answerPut(2, 0x01); }, writeDirect,
     "S 40 34 12* P", 2},
    {"WriteDirect START fails", [](auto& b) { b.failStart(0, 8); }, writeDirect, "S(08) P", 8},
    {"ReadDirect ok", [](auto& b) { b.queueReads({0x5A}); }, readDirect, "S 41 [5A] P", 0},
    {"ReadDirect START fails", [](auto& b) { b.failStart(0, 128); }, readDirect, "S(80) P", 128},
    {"ReadDirect address refused", [](auto& b) { b.refuseByte(0); }, readDirect, "S 41* P", 1},
    {"ReadDirect status after the byte not 0x80", [](auto& b) { b.answerRead(0, 0x5A, 0x00); }, readDirect,
     "S 41 [5A] P", 3},
    {"ReadDirect status after the byte 0x81", [](auto& b) { b.answerRead(0, 0x5A, 0x81); }, readDirect,
     "S 41 [5A] P", 3},
    {"ReadDirect two bytes", [](auto& b) { b.queueReads({0x12, 0x34}); }, readDirectTwo, "S 41 [12+] [34] P", 0},
    {"ReadDirect first status not 0x00: no second byte", [](auto& b) { b.answerRead(0, 0x12, 0x80); },
     readDirectTwo, "S 41 [12+] P", 3},
    {"ReadBytes corrupted in the middle ends at once", [](auto& b) { b.answerRead(1, 0x02, 0x80); }, readFour,
     "S 40 10 Sr 41 [FF+] [02+] P", 3},
};

// Byte by byte, and as whole messages handed to an adapter that takes them:
// the same table, the same transcripts to the byte, the same codes.
class RegisterShapesBothPaths : public ::testing::TestWithParam<bool> {};

// A fresh adapter per case keeps one case's faults out of the next.
TEST_P(RegisterShapesBothPaths, EveryShapeGivesItsTranscriptAndCodeAndReportsOnce)
{
    const bool messages = GetParam();
    for (const Case& c : kCases) {
        ScriptedAdapter bus;
        bus.setMovesMessages(messages);
        c.script(bus);
        std::vector<StatusCode> reported;
        // The report callback collects every code RegisterAccess reports, success included, so a
        // second report would show up as an extra entry.
        RegisterAccess access(bus, [&](StatusCode code) { reported.push_back(code); }, [] { return 0x40; });

        const StatusCode code = c.shape(access);

        EXPECT_EQ(bus.transcript(), c.transcript) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(reported, std::vector<StatusCode>{c.code}) << c.name;
        // In message mode each operation must reach the adapter as one transfer; byte by byte,
        // none.
        EXPECT_EQ(bus.transfers(), messages ? 1 : 0) << c.name;
    }
}

TEST_P(RegisterShapesBothPaths, StrictAcknowledgeCountsOnlyExactly0x80AsARefusal)
{
    // The adapter answers the address byte with 0x01. Non-strict counts any non-zero answer as a
    // refusal (code 1); strict counts only 0x80, so 0x01 is taken as an acknowledge and the write
    // succeeds.
    for (const bool strict : {false, true}) {
        ScriptedAdapter bus;
        bus.setMovesMessages(GetParam());
        bus.answerPut(0, 0x01);  // an odd answer from the adapter
        // An empty report callback is allowed; the first AccessOptions field is the strict flag.
        RegisterAccess access(bus, {}, [] { return 0x90; }, AccessOptions{strict});
        EXPECT_EQ(access.WriteByte(0x01, 0x00), strict ? 0 : 1) << "strict " << strict;
    }
}

TEST_P(RegisterShapesBothPaths, ChainedReadsShowEachByteAndShareOneStop)
{
    ScriptedAdapter bus;
    bus.setMovesMessages(GetParam());
    bus.queueReads({0xF0, 0x0F, 0x55});
    RegisterAccess access(bus, {}, [] { return 0x40; });
    std::vector<int> shown;
    std::array<std::uint8_t, 3> values{};
    // Operations inside chain are joined by repeated STARTs, and a single STOP closes the whole
    // chain. readRegister returns false on failure, and its callback receives each byte as it is
    // read. The write at the end shares the same transaction.
    const StatusCode code = access.chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
        for (std::uint8_t r = 0; r < 2; ++r)
            if (!t.readRegister(0x40, r, {&values[r], 1}, [&](int, std::uint8_t v) { shown.push_back(v); }))
                return;
        (void)t.writeRegister(0x40, 0x07, std::array<std::uint8_t, 1>{0x99});
    });
    EXPECT_EQ(bus.transcript(), "S 40 00 Sr 41 [F0] Sr 40 01 Sr 41 [0F] Sr 40 07 99 P");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, (std::vector<int>{0xF0, 0x0F}));
    EXPECT_EQ(values[1], 0x0F);
}

TEST_P(RegisterShapesBothPaths, ARefusedReadAddressMidChainEndsItThere)
{
    ScriptedAdapter bus;
    bus.setMovesMessages(GetParam());
    bus.queueReads({0xF0});
    // Bytes sent so far are 40, 00, 41, 40, 01, 41, so index 5 is the second read address.
    bus.refuseByte(5);  // the second register's read address
    RegisterAccess access(bus, {}, [] { return 0x40; });
    std::array<std::uint8_t, 2> values{0xAA, 0xAA};
    const StatusCode code = access.chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
        for (std::uint8_t r = 0; r < 2; ++r)
            if (!t.readRegister(0x40, r, {&values[r], 1}))
                return;
    });
    EXPECT_EQ(bus.transcript(), "S 40 00 Sr 41 [F0] Sr 40 01 Sr 41* P");
    EXPECT_EQ(code, 1);
    // The refused register leaves its slot at 0xAA; only the first value was written.
    EXPECT_EQ(values, (std::array<std::uint8_t, 2>{0xF0, 0xAA}));
}

INSTANTIATE_TEST_SUITE_P(Paths, RegisterShapesBothPaths, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Messages" : "Bytes"; });

// Uses a Transaction directly, without RegisterAccess.
TEST(MessageLevel, ASequenceThatIsNoMessageSendsNothingAndSaysWhy)
{
    ScriptedAdapter bus;
    bus.setMovesMessages(true);
    std::array<std::uint8_t, 2> out{};
    Transaction t(bus);
    // Two reads after one read address: the first read's length was decided by
    // the second, byte by byte.
    (void)(t.start() && t.address(0x41) && t.read({out.data(), 1}));
    // A second read after the same read address cannot be expressed as one message, because the
    // first read's length would depend on it; the read is refused.
    EXPECT_FALSE(t.read({out.data() + 1, 1}));
    // stop reports why, and nothing reaches the bus: the transcript stays empty and there are no
    // transfers.
    EXPECT_EQ(t.stop(), Status::NotAsMessages);
    EXPECT_EQ(bus.transcript(), "");
    EXPECT_EQ(bus.transfers(), 0);
}

TEST(RegisterShapes, FailedReadLeavesTheValueOrGivesFFWhenAsked)
{
    // With failedReadGivesFF the failed byte becomes 0xFF; without it the caller's value stays
    // 0x42.
    for (const bool ff : {false, true}) {
        ScriptedAdapter bus;
        bus.refuseByte(0);
        AccessOptions options;
        options.failedReadGivesFF = ff;
        RegisterAccess access(bus, {}, [] { return 0x40; }, options);
        std::uint8_t value = 0x42;
        EXPECT_EQ(access.ReadByte(0, value), 1);
        EXPECT_EQ(value, ff ? 0xFF : 0x42);
    }
    ScriptedAdapter bus;
    // Only the second byte's status is wrong, yet the word keeps both old bytes: the buffer is
    // filled only when the whole read succeeds, and the same holds for ReadDirectAt below.
    bus.answerRead(1, 0x00, 0x00);
    RegisterAccess access(bus, {}, [] { return 0x40; });
    std::array<std::uint8_t, 2> word{0xAA, 0xBB};
    EXPECT_EQ(access.ReadWord(0, word), 3);
    EXPECT_EQ(word, (std::array<std::uint8_t, 2>{0xAA, 0xBB}));
    bus.reset();
    bus.answerRead(1, 0x34, 0x00);
    EXPECT_EQ(access.ReadDirectAt(0x40, word), 3);
    EXPECT_EQ(word, (std::array<std::uint8_t, 2>{0xAA, 0xBB}));
}

TEST(RegisterShapes, FailedWriteRunsTheHookBeforeTheCodeIsReportedAndHourglassWrapsTheTransaction)
{
    ScriptedAdapter bus;
    bus.refuseByte(0);
    std::vector<std::string> order;
    AccessOptions options;
    options.hourglass = true;
    RegisterAccess access(bus, [&](StatusCode c) { order.push_back("report " + std::to_string(c)); },
                          [] { return 0x40; }, options);
    access.onWriteFailed = [&] { order.push_back("auto write off"); };
    access.busyCursor = [&](bool on) { order.push_back(on ? "hourglass" : "arrow"); };
    // onEvent records each bus step, so it interleaves with the hooks in one list.
    bus.onEvent = [&](const std::string& e) { order.push_back(e); };

    (void)access.WriteByte(0x01, 0x00);
    // The busy cursor brackets the bus traffic from START to STOP; the write-failed hook runs
    // next, and the code is reported last.
    EXPECT_EQ(order, (std::vector<std::string>{"hourglass", "S", "40*", "P", "arrow", "auto write off", "report 1"}));

    order.clear();
    std::uint8_t value = 0;
    bus.reset();
    bus.refuseByte(0);
    (void)access.ReadByte(0, value);
    // Only a failed write calls onWriteFailed.
    EXPECT_EQ(order.back(), "report 1");  // a failed read leaves Auto Write alone
    EXPECT_EQ(std::count(order.begin(), order.end(), "auto write off"), 0);
}

TEST(RegisterShapes, ChainedReadsShareOneStopAndEndAtTheFirstFailure)
{
    ScriptedAdapter bus;
    bus.queueReads({0xF0, 0x0F});
    // Bytes sent are 40, 00, 41, 40, 01, 41, 40, 02, so index 7 is register 2's pointer byte, and
    // the refusal gives code 2.
    bus.refuseByte(7);  // register 2's pointer byte
    std::vector<StatusCode> reported;
    RegisterAccess access(bus, [&](StatusCode c) { reported.push_back(c); }, [] { return 0x40; });
    std::vector<int> shown;
    const StatusCode code = access.chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
        for (std::uint8_t r = 0; r < 4; ++r) {
            std::uint8_t v = 0;
            if (!t.readRegister(0x40, r, {&v, 1}))
                return;
            shown.push_back(v);
        }
    });
    EXPECT_EQ(bus.transcript(), "S 40 00 Sr 41 [F0] Sr 40 01 Sr 41 [0F] Sr 40 02* P");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(shown, (std::vector<int>{0xF0, 0x0F}));
    // The whole chain reports once, with the first failure's code.
    EXPECT_EQ(reported, std::vector<StatusCode>{2});
}

}  // namespace
}  // namespace tw

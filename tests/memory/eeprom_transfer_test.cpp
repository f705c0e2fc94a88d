/*
 * Tests EepromTransfers (byte reads and writes, page writes and whole-device reads) against a
 * simulated board of serial EEPROMs, a scripted adapter that records the bus transcript, and a
 * fake kernel device interface. Bench puts the scripted adapter in front of the simulated board
 * and drives the board's clock only from the delays the transfers request, so a part's write cycle
 * ends only if the code under test waited for it. Tests compare transcripts, status codes,
 * handed-on bytes, progress and cancel points against fixed tables and check the chip's memory
 * afterwards. One table runs on both the byte-by-byte path and the whole-message path of the
 * adapter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "bus/i2cdev/fake_kernel.h"
#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/scripted_adapter.h"
#include "bus/sim/board.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"
#include "support/recording_delay.h"

namespace tw {
namespace {

// Byte i is i*13 + i/256 + seed, truncated. The i/256 term matters because 13*256 is a multiple of
// 256: without it byte 256 would equal byte 0, and with it byte 256 is seed+1, so data landing in
// the wrong 256-byte block is caught.
std::vector<std::uint8_t> pattern(int n, int seed = 0)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13 + i / 256 + seed);
    return bytes;
}

// One chip model on a simulated board whose clock only the bus delay moves.
struct Bench {
    sim::SimulatedAdapter simulated;
    // The transfers talk to this adapter, which passes everything on to the simulated board and
    // keeps the transcript and events the tests read.
    ScriptedAdapter adapter{&simulated};
    test::RecordingDelay delay;
    // Shared so that the clock and the delay hook, which each capture a copy of the pointer, see
    // one counter; tests may also move it by hand.
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(0);
    // Declared after adapter and delay, since members are built in declaration order and the
    // transfers need both.
    EepromTransfers transfers{adapter, delay};

    explicit Bench(const std::string& model, std::uint8_t address = 0xA0)
    {
        sim::BoardDescription board;
        board.chips = {{model, address}};
        simulated.loadBoard(board);
        simulated.setPortBase(0x378);
        // The board reads the time from the counter and each requested delay adds its
        // microseconds, so time passes only when a transfer waits.
        simulated.bus().setClock([n = now] { return *n; });
        delay.onDelay = [n = now](std::int32_t us) { *n += us; };
    }
    // The board holds one chip, so the first chip on the bus is the one placed by the constructor.
    sim::SerialEeprom& chip() { return *dynamic_cast<sim::SerialEeprom*>(simulated.bus().chips().front().chip.get()); }
};

// One row per part: its size, page size, word address bytes and the number of 256-byte blocks
// selected through the slave address.
struct Part {
    const char* model;
    int bytes, page, wordBytes, blocks;
};
constexpr Part kParts[] = {
    {"24C00", 16, 1, 1, 1},       {"24C01", 128, 8, 1, 1},      {"24C02", 256, 8, 1, 1},
    {"24C04", 512, 16, 1, 2},     {"24C08", 1024, 16, 1, 4},    {"24C16", 2048, 16, 1, 8},
    {"24C32", 4096, 32, 2, 1},    {"24C64", 8192, 32, 2, 1},    {"24C128", 16384, 64, 2, 1},
    {"24C256", 32768, 64, 2, 1},  {"24C512", 65536, 128, 2, 1},
};

TEST(EepromTransfers, EveryPartIsWrittenPageByPageAndReadBackInOneSequentialRead)
{
    for (const Part& part : kParts) {
        SCOPED_TRACE(part.model);
        Bench bench(part.model);
        const EepromTarget target{0xA0, part.bytes, part.wordBytes, part.blocks};
        const auto data = pattern(part.bytes, part.bytes);
        ASSERT_EQ(bench.transfers.writePages(target, part.page, data, 10000, {}).code, Status::Ok);
        EXPECT_EQ(bench.chip().memory(), data);
        std::vector<std::uint8_t> read(static_cast<std::size_t>(part.bytes));
        ASSERT_EQ(bench.transfers.readAll(target, read).code, Status::Ok);
        EXPECT_EQ(read, data);
        // One write-cycle wait per page and none for the read, e.g. 24C02: 256 / 8 = 32 waits.
        EXPECT_EQ(bench.delay.requests.size(), static_cast<std::size_t>(part.bytes / part.page));
    }
}

TEST(EepromTransfers, ReadByteOfATwoKilobytePartPutsTheBlockIntoTheSlaveAddress)
{
    Bench bench("24C16");
    bench.chip().memory()[0x5A3] = 0x3C;
    std::uint8_t value = 0;
    ASSERT_EQ(bench.transfers.readByte({0xA0, 2048, 1, 8}, 0x5A3, value), Status::Ok);
    EXPECT_EQ(value, 0x3C);
    // Address 0x5A3 is block 5, which goes into the slave address as 0xA0 | 5 << 1 = 0xAA; only
    // the low byte A3 is sent as the word, and the read address is AB.
    EXPECT_EQ(bench.adapter.transcript(), "S AA A3 Sr AB [3C] P");
    bench.adapter.clearTranscript();
    ASSERT_EQ(bench.transfers.writeByte({0xA0, 2048, 1, 8}, 0x7FF, 0x11), Status::Ok);
    // 0x7FF is block 7: 0xA0 | 7 << 1 = 0xAE, word FF.
    EXPECT_EQ(bench.adapter.transcript(), "S AE FF 11 P");
}

TEST(EepromTransfers, TwoByteWordAddressesGoHighByteFirstWithoutBlockBits)
{
    Bench bench("24C64");
    bench.chip().memory()[0x1A5F] = 0x77;
    std::uint8_t value = 0;
    ASSERT_EQ(bench.transfers.readByte({0xA0, 8192, 2, 1}, 0x1A5F, value), Status::Ok);
    EXPECT_EQ(bench.adapter.transcript(), "S A0 1A 5F Sr A1 [77] P");
    EXPECT_EQ(value, 0x77);
}

// 512 bytes in 16-byte pages over two blocks make 32 pages; the callback reports the block and the
// word counter after each page.
TEST(EepromTransfers, BlocksAreWrittenWithTheirOwnSlaveAddressAndWordCounter)
{
    Bench bench("24C04");
    std::vector<std::string> pages;
    const auto data = pattern(512);
    ASSERT_EQ(bench.transfers.writePages({0xA0, 512, 1, 2}, 16, data, 10000,
                                         [&](const EepromTransfers::PageDone& p) {
                                             pages.push_back(std::to_string(p.block) + ":" + std::to_string(p.word));
                                         }).code,
              Status::Ok);
    ASSERT_EQ(pages.size(), 32u);
    EXPECT_EQ(pages[0], "0:16");
    EXPECT_EQ(pages[15], "0:0");  // the word counter wraps at the end of the block
    EXPECT_EQ(pages[16], "1:16");
    const auto& events = bench.adapter.events();
    std::vector<std::string> heads;
    // Collects the slave address and first word byte after every START, one pair per page.
    for (std::size_t i = 0; i + 2 < events.size(); ++i)
        if (events[i] == "S")
            heads.push_back(events[i + 1] + " " + events[i + 2]);
    EXPECT_EQ(heads.front(), "A0 00");
    EXPECT_EQ(heads[15], "A0 F0");
    EXPECT_EQ(heads[16], "A2 00");
    EXPECT_EQ(heads.back(), "A2 F0");
    EXPECT_EQ(bench.chip().memory(), data);
}

TEST(EepromTransfers, APageLargerThanTheDeviceWritesNothing)
{
    // A 32-byte page does not fit the 16-byte part, so the call returns Ok with no bus traffic and
    // no wait.
    Bench bench("24C00");
    ASSERT_EQ(bench.transfers.writePages({0xA0, 16, 1, 1}, 32, pattern(16), 10000, {}).code, Status::Ok);
    EXPECT_EQ(bench.adapter.transcript(), "");
    EXPECT_TRUE(bench.delay.requests.empty());
}

TEST(EepromTransfers, TooShortAWriteTimeMeetsTheBusyPartAndStopsAtThatPage)
{
    Bench bench("24C02");
    const auto data = pattern(256);
    // The part programs for 5 ms after each page; a 1 ms wait is not enough.
    EXPECT_EQ(bench.transfers.writePages({0xA0, 256, 1, 1}, 8, data, 1000, {}).code, Status::AddressNack);
    // The expected transcript is the first page, eight bytes as "%02X " each, then the second
    // page's address refused because the part is still busy.
    EXPECT_EQ(bench.adapter.transcript(), "S A0 00 " + [&] {
        std::string bytes;
        char text[4];
        for (int i = 0; i < 8; ++i) {
            std::snprintf(text, sizeof text, "%02X ", data[static_cast<std::size_t>(i)]);
            bytes += text;
        }
        return bytes;
    }() + "P S A0* P");
    // Only the first page's wait was requested, since the second page never got past its address.
    EXPECT_EQ(bench.delay.requests, std::vector<std::int32_t>{1000});
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, bench.chip().memory().begin()));
    // The simulated chip starts erased, so the unwritten ninth byte is still 0xFF.
    EXPECT_EQ(bench.chip().memory()[8], 0xFF);
}

// A long transfer told to stop once a number of bytes is done: where it ends,
// what it sent last, and what the part holds afterwards.
struct CancelCase {
    const char* name;
    const char* model;
    EepromTarget target;
    int pageSize;       // 0: the sequential read of the whole device
    int cancelAtDone;   // Cancel is pressed once the progress reaches this
    // The TransferEnd.cancelledAt the transfer must report; empty when it runs to completion.
    std::optional<int> cancelledAt;
    const char* lastTransaction;  // how the transcript ends
};

// Worked rows: 24C02 with 8-byte pages cancelled at 24 has written pages at 0x00, 0x08 and 0x10,
// so the last head is "S A0 10 ". 24C04 at 272 = 256 + 16 has just written block 1's first page at
// A2 00. 24C64 at 0x1A00 with 32-byte pages ends on the page at 0x19E0. The read rows read
// device[i] == i, so a cancel at 100 stops after bytes 0x63 and 0x64, which is 101 bytes.
const CancelCase kCancelCases[] = {
    // The third page's STOP is the last thing on the bus; its write cycle is still waited.
    {"WriteStopsBeforeTheFourthPage", "24C02", {0xA0, 256, 1, 1}, 8, 24, 24, "S A0 10 "},
    // The second block's first page is written; the cancel lands before its second page.
    {"WriteStopsInsideTheSecondBlock", "24C04", {0xA0, 512, 1, 2}, 16, 272, 272, "S A2 00 "},
    {"WriteOfTwoByteAddressesStopsAtItsPage", "24C64", {0xA0, 8192, 2, 1}, 32, 0x1A00, 0x1A00, "S A0 19 E0 "},
    // The byte after the cancel is taken with the master's NACK, then STOP.
    {"ReadTakesOneMoreByteWithNack", "24C02", {0xA0, 256, 1, 1}, 0, 100, 101, "[63+] [64] P"},
    {"ReadCancelledAtItsFirstByte", "24C64", {0xA0, 8192, 2, 1}, 0, 1, 2, "Sr A1 [00+] [01] P"},
    // A cancel that comes with the last byte is too late: the read is complete.
    {"ReadCancelledWithItsLastByteCompletes", "24C02", {0xA0, 256, 1, 1}, 0, 255, std::nullopt, "[FE+] [FF] P"},
};

// Lets the parameterised test print a row by its name instead of its raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransferCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(TransferCancel, EndsAtAPageOrByteBoundaryWithOneStop)
{
    const CancelCase& c = GetParam();
    Bench bench(c.model);
    std::vector<std::uint8_t> device(static_cast<std::size_t>(c.target.bytes));
    // Each device byte equals its address, so a read's transcript bytes show how far it got.
    for (std::size_t i = 0; i < device.size(); ++i)
        device[i] = static_cast<std::uint8_t>(i);
    // Only the read cases load the chip; write cases start from an erased part so the unwritten
    // tail can be checked for 0xFF.
    if (c.pageSize == 0)
        bench.chip().memory() = device;
    const auto data = pattern(c.target.bytes, 7);
    std::vector<int> progress;
    int lastTotal = 0;
    bool cancel = false;
    // The progress hook records every count and the total and latches the cancel flag once the
    // threshold is reached; the second hook is what the transfer polls to learn of the cancel.
    const TransferWatch watch{[&](int done, int total) {
                                  progress.push_back(done);
                                  lastTotal = total;
                                  cancel = cancel || done >= c.cancelAtDone;
                              },
                              [&] { return cancel; }};
    std::vector<std::uint8_t> read(device.size());
    const TransferEnd end = c.pageSize > 0
        ? bench.transfers.writePages(c.target, c.pageSize, data, 5000, {}, watch)
        : bench.transfers.readAll(c.target, read, {}, watch);

    EXPECT_EQ(end.code, Status::Ok);
    EXPECT_EQ(end.cancelledAt, c.cancelledAt);
    const std::string transcript = bench.adapter.transcript();
    const std::string tail = c.lastTransaction;
    if (c.pageSize > 0) {
        // The last page sent is whole, with its STOP, and nothing follows it.
        const std::size_t last = transcript.rfind("S ");
        EXPECT_EQ(transcript.substr(last, tail.size()), tail);
        EXPECT_EQ(transcript.substr(transcript.size() - 2), " P");
        // From the last START the page is the head, three characters ("XX ") per data byte, and
        // "P": for the 24C02 row 8 + 24 + 1 = 33.
        EXPECT_EQ(transcript.size() - last, tail.size() + 3 * static_cast<std::size_t>(c.pageSize) + 1);
        // Every page waited for its write cycle, the last one too, so the part is ready again.
        EXPECT_EQ(bench.delay.requests.size(), static_cast<std::size_t>(*c.cancelledAt / c.pageSize));
        auto& memory = bench.chip().memory();
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + *c.cancelledAt, memory.begin()));
        EXPECT_TRUE(std::all_of(memory.begin() + *c.cancelledAt, memory.end(), [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_EQ(lastTotal, c.target.bytes);
        std::uint8_t value = 0;
        // A busy part refuses its address, so a successful read here shows the last write cycle
        // had ended.
        EXPECT_EQ(bench.transfers.readByte(c.target, 0, value), Status::Ok);
    } else {
        EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
        // A completed read counts as the whole device.
        const int got = c.cancelledAt.value_or(c.target.bytes);
        EXPECT_TRUE(std::equal(device.begin(), device.begin() + got, read.begin()));
        EXPECT_EQ(progress.back(), got);
    }
    // Exactly one STOP for every START that was not a repeated one.
    std::size_t starts = 0, stops = 0;
    for (const std::string& event : bench.adapter.events()) {
        starts += event == "S";
        stops += event == "P";
    }
    EXPECT_EQ(starts, stops);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

INSTANTIATE_TEST_SUITE_P(Rows, TransferCancel, testing::ValuesIn(kCancelCases),
                         [](const testing::TestParamInfo<CancelCase>& row) { return std::string(row.param.name); });

// Every EEPROM transfer against a scripted bus, byte by byte and as whole
// messages handed to an adapter that takes them: the same transcripts to the
// byte, the same codes, the same bytes handed on.
struct ShapeCase {
    const char* name;
    // Sets up the scripted answers and faults before the transfer runs.
    std::function<void(ScriptedAdapter&)> script;
    // Runs the transfer; the bytes a read hands on go into `seen`.
    std::function<StatusCode(EepromTransfers&, std::vector<int>& seen)> run;
    const char* transcript;
    StatusCode code;
    std::vector<int> seen;
    int transactions;  // whole transfers on the message-level path
};

constexpr EepromTarget k24C02{0xA0, 256, 1, 1};
constexpr EepromTarget k24C16{0xA0, 2048, 1, 8};
constexpr EepromTarget kTwoByteWords{0xA0, 8192, 2, 1};

auto readByteAt(EepromTarget target, int address)
{
    return [target, address](EepromTransfers& t, std::vector<int>& seen) {
        std::uint8_t value = 0;
        const StatusCode code = t.readByte(target, address, value);
        // The value is pushed even when the read fails, so failing cases expect {0}.
        seen.push_back(value);
        return code;
    };
}
auto writeByteAt(EepromTarget target, int address, std::uint8_t value)
{
    return [=](EepromTransfers& t, std::vector<int>&) { return t.writeByte(target, address, value); };
}
// The whole of a small device in one sequential read.
auto readAllOf(EepromTarget target)
{
    return [target](EepromTransfers& t, std::vector<int>& seen) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(target.bytes));
        // Every byte the read hands on is recorded in order, so a read that ends early shows only
        // what it passed on.
        return t.readAll(target, out, [&seen](int, std::uint8_t b) { seen.push_back(b); }).code;
    };
}
// Two pages of four bytes, 0x10.. counting up.
auto writeTwoPages(EepromTarget target)
{
    return [target](EepromTransfers& t, std::vector<int>&) {
        std::vector<std::uint8_t> data(8);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(0x10 + i);
        // Page size 4 over 8 bytes gives two pages with one wait each.
        return t.writePages(target, 4, data, 5000, {}).code;
    };
}

const auto untouched = [](ScriptedAdapter&) {};
const EepromTarget kFourBytes{0xA0, 4, 1, 1};
// A three-byte device with two-byte word addresses, used to check that both address bytes are sent
// before the short read.
const EepromTarget kThreeTwoByteWords{0xA0, 3, 2, 1};
const EepromTarget kEightBytes{0xA0, 8, 1, 1};

// refuseByte counts written bytes from 0 across the whole run: in the page-write case index 8 is
// the byte 14, the first data byte of the second page.
const ShapeCase kShapeCases[] = {
    {"Read Byte", [](auto& b) { b.queueReads({0x3C}); }, readByteAt(k24C02, 0x05), "S A0 05 Sr A1 [3C] P", 0, {0x3C}, 1},
    {"Read Byte with the block in the slave address", [](auto& b) { b.queueReads({0x3C}); }, readByteAt(k24C16, 0x5A3),
     "S AA A3 Sr AB [3C] P", 0, {0x3C}, 1},
    {"Read Byte of a two-byte word address", [](auto& b) { b.queueReads({0x3C}); },
     readByteAt(kTwoByteWords, 0x1234), "S A0 12 34 Sr A1 [3C] P", 0, {0x3C}, 1},
    {"Read Byte from nobody", [](auto& b) { b.refuseByte(0); }, readByteAt(k24C02, 0x05), "S A0* P", 1, {0}, 1},
    {"Read Byte with a wrong acknowledge", [](auto& b) { b.answerRead(0, 0x3C, 0x00); }, readByteAt(k24C02, 0x05),
     "S A0 05 Sr A1 [3C] P", 3, {0}, 1},
    {"Write Byte", untouched, writeByteAt(k24C02, 0x05, 0x7F), "S A0 05 7F P", 0, {}, 1},
    {"Write Byte of a two-byte word address", untouched, writeByteAt(kTwoByteWords, 0x1234, 0x7F),
     "S A0 12 34 7F P", 0, {}, 1},
    {"Write Byte refused", [](auto& b) { b.refuseByte(2); }, writeByteAt(k24C02, 0x05, 0x7F), "S A0 05 7F* P", 2, {},
     1},
    {"Write Byte when the bus will not start", [](auto& b) { b.failStart(0, 8); }, writeByteAt(k24C02, 0, 0),
     "S(08) P", 8, {}, 1},
    {"Page writes", untouched, writeTwoPages(kEightBytes), "S A0 00 10 11 12 13 P S A0 04 14 15 16 17 P", 0, {}, 2},
    {"Page write refused in the second page ends there", [](auto& b) { b.refuseByte(8); }, writeTwoPages(kEightBytes),
     "S A0 00 10 11 12 13 P S A0 04 14* P", 2, {}, 2},
    {"Read All", [](auto& b) { b.queueReads({1, 2, 3, 4}); }, readAllOf(kFourBytes),
     "S A0 00 Sr A1 [01+] [02+] [03+] [04] P", 0, {1, 2, 3, 4}, 1},
    {"Read All of a two-byte word address", [](auto& b) { b.queueReads({1, 2, 3}); }, readAllOf(kThreeTwoByteWords),
     "S A0 00 00 Sr A1 [01+] [02+] [03] P", 0, {1, 2, 3}, 1},
    {"Read All with a wrong acknowledge ends there", [](auto& b) {
         b.queueReads({1, 2, 3, 4});
         // The wrong acknowledge on the second byte ends the read, so only the first byte is
         // handed on.
         b.answerRead(1, 2, 0x80);
     },
     readAllOf(kFourBytes), "S A0 00 Sr A1 [01+] [02+] P", 3, {1}, 1},
    {"Read All from nobody", [](auto& b) { b.refuseByte(0); }, readAllOf(kFourBytes), "S A0* P", 1, {}, 1},
    {"Read All with a refused read address", [](auto& b) { b.refuseByte(2); }, readAllOf(kFourBytes),
     "S A0 00 Sr A1* P", 1, {}, 1},
};

// The parameter chooses whether the adapter moves whole messages or single bytes.
class EepromShapesBothPaths : public testing::TestWithParam<bool> {};

TEST_P(EepromShapesBothPaths, EveryTransferGivesItsTranscriptCodeAndBytes)
{
    const bool messages = GetParam();
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.name);
        ScriptedAdapter bus;
        bus.setMovesMessages(messages);
        c.script(bus);
        test::RecordingDelay delay;
        EepromTransfers transfers(bus, delay);
        std::vector<int> seen;
        EXPECT_EQ(c.run(transfers, seen), c.code);
        EXPECT_EQ(bus.transcript(), c.transcript);
        EXPECT_EQ(seen, c.seen);
        // On the byte path the adapter counts no message transfers.
        EXPECT_EQ(bus.transfers(), messages ? c.transactions : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EepromShapesBothPaths, testing::Bool(),
                         [](const auto& info) { return info.param ? "Messages" : "Bytes"; });

// A 64 KB part on an adapter that moves whole messages: the read goes out in
// pieces no longer than one message may be, each a random read of its own.
TEST(EepromTransfersAsMessages, AReadLongerThanAMessageGoesInPiecesWithProgressBetween)
{
    Bench bench("24C512");
    bench.adapter.setMovesMessages(true);
    const auto data = pattern(65536, 3);
    bench.chip().memory() = data;
    std::vector<int> progress;
    int handed = 0;
    std::vector<std::uint8_t> read(data.size());
    const TransferEnd end = bench.transfers.readAll(
        {0xA0, 65536, 2, 1}, read, [&handed](int i, std::uint8_t) { handed += i == handed; },
        {[&progress](int done, int) { progress.push_back(done); }, {}});
    EXPECT_EQ(end.code, Status::Ok);
    EXPECT_FALSE(end.cancelled());
    EXPECT_EQ(read, data);
    EXPECT_EQ(handed, 65536);
    EXPECT_EQ(bench.adapter.transfers(), 8);
    // 65536 bytes go in eight pieces of 8192, with progress reported after each piece.
    EXPECT_EQ(progress, (std::vector<int>{8192, 16384, 24576, 32768, 40960, 49152, 57344, 65536}));
    const std::string transcript = bench.adapter.transcript();
    // rfind at position 0 checks the transcript starts with the first piece's random read at
    // address 0000.
    EXPECT_EQ(transcript.rfind("S A0 00 00 Sr A1 ", 0), 0u);
    // Each later piece sets its own word address, e.g. 0x2000 for the second and 0xE000 for the
    // last.
    EXPECT_NE(transcript.find("P S A0 20 00 Sr A1 "), std::string::npos);
    EXPECT_NE(transcript.find("P S A0 E0 00 Sr A1 "), std::string::npos);
}

TEST(EepromTransfersAsMessages, ACancelIsTakenBetweenPieces)
{
    Bench bench("24C512");
    bench.adapter.setMovesMessages(true);
    std::vector<std::uint8_t> read(65536);
    bool cancel = false;
    const TransferEnd end = bench.transfers.readAll(
        {0xA0, 65536, 2, 1}, read, {}, {[&cancel](int done, int) { cancel = done >= 8192; }, [&cancel] { return cancel; }});
    EXPECT_EQ(end.code, Status::Ok);
    // The cancel is seen between pieces, so exactly one 8192-byte message was moved.
    EXPECT_EQ(end.cancelledAt, 8192);
    EXPECT_EQ(bench.adapter.transfers(), 1);
    const std::string transcript = bench.adapter.transcript();
    EXPECT_EQ(transcript.substr(transcript.size() - 2), " P");
}

// Over the kernel's interface (a fake kernel answering from the simulated board):
// a 64 KB Read All that once failed on the first byte reads the whole part.
TEST(EepromTransfersAsMessages, AWholeSixtyFourKilobytePartReadsOverTheKernelsInterface)
{
    Bench bench("24C512");
    const auto data = pattern(65536, 5);
    bench.chip().memory() = data;
    test::FakeKernel kernel;
    kernel.devices["/dev/i2c-3"] = {};
    // The kernel device answers from the same simulated board, so the chip's memory set above is
    // what it returns.
    kernel.devices["/dev/i2c-3"].board = &bench.simulated;
    i2cdev::I2cDevAdapter adapter(3, kernel);
    EepromTransfers transfers(adapter, bench.delay);
    std::vector<std::uint8_t> read(data.size());
    EXPECT_EQ(transfers.readAll({0xA0, 65536, 2, 1}, read).code, Status::Ok);
    EXPECT_EQ(read, data);
    ASSERT_EQ(kernel.transfers.size(), 8u);
    // The kernel interface takes the 7-bit address, 0xA0 >> 1 = 0x50, with a two-byte address
    // write and an 8192-byte read in one transfer.
    EXPECT_EQ(kernel.transfers[0], "w2@0x50 00 00 r8192@0x50");
    EXPECT_EQ(kernel.transfers[7], "w2@0x50 e0 00 r8192@0x50");
}

TEST(SimulatedEeprom, PageWritesWrapInsideThePageAndReadsWrapAtTheEnd)
{
    Bench bench("24C01");
    // Ten bytes from word 0x7C of an 8-byte page 0x78..0x7F: the last six wrap to 0x78.
    const std::vector<std::uint8_t> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Fills the part with 0xFF first so the wrap below can be seen against known bytes.
    ASSERT_EQ(bench.transfers.writePages({0xA0, 128, 1, 1}, 8, std::vector<std::uint8_t>(128, 0xFF), 10000, {}).code,
              Status::Ok);
    {
        sim::SerialEeprom& chip = bench.chip();
        ASSERT_TRUE(chip.onAddress(0xA0));
        // Writes word 0x7C directly through the chip's callbacks: bytes 1..4 land on 0x7C..0x7F,
        // then 5..10 wrap to 0x78..0x7D, leaving 3 and 4 at 0x7E and 0x7F.
        ASSERT_TRUE(chip.onWrite(0x7C));
        for (std::uint8_t b : ten)
            ASSERT_TRUE(chip.onWrite(b));
        chip.onStop();
        const auto& m = chip.memory();
        EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 0x78, m.end()),
                  (std::vector<std::uint8_t>{5, 6, 7, 8, 9, 10, 3, 4}));
    }
    // A read of more than the device starts again at address 0.
    *bench.now += 10000;
    std::vector<std::uint8_t> twice(256);
    ASSERT_EQ(bench.transfers.readAll({0xA0, 128, 1, 1}, twice).code, Status::Ok);
    // A 256-byte read of a 128-byte part returns the part twice.
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 128, twice.begin() + 128));
}

TEST(SimulatedEeprom, SequentialReadsRunOnAcrossBlocks)
{
    Bench bench("24C08");
    auto& memory = bench.chip().memory();
    // Marks bytes on both sides of a block boundary and the last byte, so a read that did not run
    // on across blocks would differ.
    memory[0x0FF] = 0x01;
    memory[0x100] = 0x02;
    memory[0x3FF] = 0x03;
    std::vector<std::uint8_t> read(1024);
    ASSERT_EQ(bench.transfers.readAll({0xA0, 1024, 1, 4}, read).code, Status::Ok);
    EXPECT_EQ(read, memory);
    // Only the base addresses of its blocks reach it: a 1 KB part at 0xA8 answers A8..AE.
    Bench high("24C08", 0xA8);
    std::uint8_t value = 0;
    EXPECT_EQ(high.transfers.readByte({0xA8, 1024, 1, 4}, 0x3FF, value), Status::Ok);
    // 0x3FF is block 3: 0xA8 | 3 << 1 = 0xAE, word FF; the chip starts erased so the byte is FF.
    EXPECT_EQ(high.adapter.transcript(), "S AE FF Sr AF [FF] P");
    // No chip answers 0xA0 on this board, so the address is refused.
    EXPECT_EQ(high.transfers.readByte({0xA0, 256, 1, 1}, 0, value), Status::AddressNack);
}

TEST(Verify, ComparesTextsSoAOneDigitCellFails)
{
    MemoryCells cells(16);
    std::vector<std::uint8_t> read(16, 0xFF);
    // Fresh cells hold FF, matching an all-0xFF read.
    EXPECT_FALSE(firstMismatch(cells, read));
    read[3] = 0x05;
    cells.editHexText(3, "5");
    // The cell text "5" differs from "05" made from the read byte, so the compare fails though the
    // values are equal.
    const auto mismatch = firstMismatch(cells, read);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->address, 3);
    EXPECT_EQ(verifyMismatchText(*mismatch), "Device failed Verify at Address 0x03\nRead value=0x05\nCorrect value=0x5");
    cells.editHexText(3, "05");
    EXPECT_FALSE(firstMismatch(cells, read));
    MemoryCells big(2048);
    std::vector<std::uint8_t> bigRead(2048, 0xFF);
    bigRead[0x7A5] = 0x00;
    // A 2048-byte device shows its address with three digits, 0x7A5, where the 16-byte one shows
    // 0x03.
    EXPECT_EQ(verifyMismatchText(*firstMismatch(big, bigRead)),
              "Device failed Verify at Address 0x7A5\nRead value=0x00\nCorrect value=0xFF");
}

}  // namespace
}  // namespace tw

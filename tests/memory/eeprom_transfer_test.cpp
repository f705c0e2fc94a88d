#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"
#include "bus/sim/board.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"
#include "support/recording_delay.h"

namespace tw {
namespace {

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
    ScriptedAdapter adapter{&simulated};
    test::RecordingDelay delay;
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(0);
    EepromTransfers transfers{adapter, delay};

    explicit Bench(const std::string& model, std::uint8_t address = 0xA0)
    {
        sim::BoardDescription board;
        board.chips = {{model, address}};
        simulated.loadBoard(board);
        simulated.setPortBase(0x378);
        simulated.bus().setClock([n = now] { return *n; });
        delay.onDelay = [n = now](std::int32_t us) { *n += us; };
    }
    sim::SerialEeprom& chip() { return *dynamic_cast<sim::SerialEeprom*>(simulated.bus().chips().front().chip.get()); }
};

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
        ASSERT_EQ(bench.transfers.writePages(target, part.page, data, 10000, {}), Status::Ok);
        EXPECT_EQ(bench.chip().memory(), data);
        std::vector<std::uint8_t> read(static_cast<std::size_t>(part.bytes));
        ASSERT_EQ(bench.transfers.readAll(target, read), Status::Ok);
        EXPECT_EQ(read, data);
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
    EXPECT_EQ(bench.adapter.transcript(), "S AA A3 Sr AB [3C] P");
    bench.adapter.clearTranscript();
    ASSERT_EQ(bench.transfers.writeByte({0xA0, 2048, 1, 8}, 0x7FF, 0x11), Status::Ok);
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

TEST(EepromTransfers, BlocksAreWrittenWithTheirOwnSlaveAddressAndWordCounter)
{
    Bench bench("24C04");
    std::vector<std::string> pages;
    const auto data = pattern(512);
    ASSERT_EQ(bench.transfers.writePages({0xA0, 512, 1, 2}, 16, data, 10000,
                                         [&](const EepromTransfers::PageDone& p) {
                                             pages.push_back(std::to_string(p.block) + ":" + std::to_string(p.word));
                                         }),
              Status::Ok);
    ASSERT_EQ(pages.size(), 32u);
    EXPECT_EQ(pages[0], "0:16");
    EXPECT_EQ(pages[15], "0:0");  // the word counter wraps at the end of the block
    EXPECT_EQ(pages[16], "1:16");
    const auto& events = bench.adapter.events();
    std::vector<std::string> heads;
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
    Bench bench("24C00");
    ASSERT_EQ(bench.transfers.writePages({0xA0, 16, 1, 1}, 32, pattern(16), 10000, {}), Status::Ok);
    EXPECT_EQ(bench.adapter.transcript(), "");
    EXPECT_TRUE(bench.delay.requests.empty());
}

TEST(EepromTransfers, TooShortAWriteTimeMeetsTheBusyPartAndStopsAtThatPage)
{
    Bench bench("24C02");
    const auto data = pattern(256);
    // The part programs for 5 ms after each page; a 1 ms wait is not enough.
    EXPECT_EQ(bench.transfers.writePages({0xA0, 256, 1, 1}, 8, data, 1000, {}), Status::AddressNack);
    EXPECT_EQ(bench.adapter.transcript(), "S A0 00 " + [&] {
        std::string bytes;
        char text[4];
        for (int i = 0; i < 8; ++i) {
            std::snprintf(text, sizeof text, "%02X ", data[static_cast<std::size_t>(i)]);
            bytes += text;
        }
        return bytes;
    }() + "P S A0* P");
    EXPECT_EQ(bench.delay.requests, std::vector<std::int32_t>{1000});
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, bench.chip().memory().begin()));
    EXPECT_EQ(bench.chip().memory()[8], 0xFF);
}

TEST(SimulatedEeprom, PageWritesWrapInsideThePageAndReadsWrapAtTheEnd)
{
    Bench bench("24C01");
    // Ten bytes from word 0x7C of an 8-byte page 0x78..0x7F: the last six wrap to 0x78.
    const std::vector<std::uint8_t> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(bench.transfers.writePages({0xA0, 128, 1, 1}, 8, std::vector<std::uint8_t>(128, 0xFF), 10000, {}),
              Status::Ok);
    {
        sim::SerialEeprom& chip = bench.chip();
        ASSERT_TRUE(chip.onAddress(0xA0));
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
    ASSERT_EQ(bench.transfers.readAll({0xA0, 128, 1, 1}, twice), Status::Ok);
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 128, twice.begin() + 128));
}

TEST(SimulatedEeprom, SequentialReadsRunOnAcrossBlocks)
{
    Bench bench("24C08");
    auto& memory = bench.chip().memory();
    memory[0x0FF] = 0x01;
    memory[0x100] = 0x02;
    memory[0x3FF] = 0x03;
    std::vector<std::uint8_t> read(1024);
    ASSERT_EQ(bench.transfers.readAll({0xA0, 1024, 1, 4}, read), Status::Ok);
    EXPECT_EQ(read, memory);
    // Only the base addresses of its blocks reach it: a 1 KB part at 0xA8 answers A8..AE.
    Bench high("24C08", 0xA8);
    std::uint8_t value = 0;
    EXPECT_EQ(high.transfers.readByte({0xA8, 1024, 1, 4}, 0x3FF, value), Status::Ok);
    EXPECT_EQ(high.adapter.transcript(), "S AE FF Sr AF [FF] P");
    EXPECT_EQ(high.transfers.readByte({0xA0, 256, 1, 1}, 0, value), Status::AddressNack);
}

TEST(Verify, ComparesTextsSoAOneDigitCellFails)
{
    MemoryCells cells(16);
    std::vector<std::uint8_t> read(16, 0xFF);
    EXPECT_FALSE(firstMismatch(cells, read));
    read[3] = 0x05;
    cells.editHexText(3, "5");
    const auto mismatch = firstMismatch(cells, read);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->address, 3);
    EXPECT_EQ(verifyMismatchText(*mismatch), "Device failed Verify at Address 0x03\nRead value=0x05\nCorrect value=0x5");
    cells.editHexText(3, "05");
    EXPECT_FALSE(firstMismatch(cells, read));
    MemoryCells big(2048);
    std::vector<std::uint8_t> bigRead(2048, 0xFF);
    bigRead[0x7A5] = 0x00;
    EXPECT_EQ(verifyMismatchText(*firstMismatch(big, bigRead)),
              "Device failed Verify at Address 0x7A5\nRead value=0x00\nCorrect value=0xFF");
}

}  // namespace
}  // namespace tw

/*
 * Tests the bus recorder, its text and VCD exports, and the bus scan. Recording puts a BusRecorder
 * over a ScriptedAdapter, with a clock that moves 10 µs a reading and an adapter name that can be
 * changed. The recorder tests drive transactions through it and compare the log with what reached
 * the adapter. The export tests check the text lines and the waveform, which sigrok-cli decodes
 * when it is installed. The scan tests check the probe chosen for each address range, the probe
 * transcripts, the grid, and how a stuck bus, a refusing chip or a stop midway is handled.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <numeric>

#include "bus/monitor/bus_recorder.h"
#include "bus/monitor/bus_scan.h"
#include "bus/monitor/monitor_files.h"
#include "bus/scripted_adapter.h"
#include "bus/sim/simulated_adapter.h"
#include "bus/register_access.h"

namespace tw {
namespace {

// A recorder over the test adapter, on a clock that moves 10 µs a look.
struct Recording {
    ScriptedAdapter bus;
    // The recorder is declared after bus, so it is built after the adapter it wraps. The
    // constructor below replaces this initialiser with one that passes a capacity.
    BusRecorder recorder{bus};
    std::int64_t now = 1'765'000'000'000'000;  // 2025-12-06T05:46:40Z
    std::string adapterName = "Simulated bus";

    explicit Recording(std::size_t capacity = 100000) : recorder(bus, capacity)
    {
        // now += 10 advances the clock and returns the new value, so each reading is 10 µs after
        // the previous one and the first is the start value plus 10.
        recorder.setClock([this] { return now += 10; });
        recorder.setAdapterName([this] { return adapterName; });
    }
    // Writes the register number, sends a repeated START, then reads two bytes: the master
    // acknowledges the first and not the second.
    void writeRead(std::uint8_t address, std::uint8_t reg)
    {
        std::uint8_t ack = 0;
        (void)recorder.I2CStart();
        (void)recorder.I2CPutByte(address);
        (void)recorder.I2CPutByte(reg);
        (void)recorder.I2CStart();
        (void)recorder.I2CPutByte(address | 1);
        (void)recorder.I2CGetByte(0, ack);
        (void)recorder.I2CGetByte(1, ack);
        recorder.I2CStop();
    }
    std::vector<std::string> transcripts() const
    {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < recorder.log().size(); ++i)
            all.push_back(recorder.log().at(i).transcript());
        return all;
    }
    std::vector<std::size_t> allRows() const
    {
        std::vector<std::size_t> rows(recorder.log().size());
        // Fills the list with 0, 1, 2 and so on, so the exports get every logged row.
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
};

TEST(BusRecorder, WritesEachTransactionStartToStopAndPassesEverythingOn)
{
    Recording r;
    // The two queued bytes answer the two reads of the first transaction.
    r.bus.queueReads({0x3C, 0x7E});
    r.writeRead(0xA0, 0x00);
    r.bus.refuseByte(3);  // the next transaction's address
    std::uint8_t ack = 0;
    (void)r.recorder.I2CStart();
    // A refused address makes I2CPutByte return Nack and is logged as AddressNack.
    EXPECT_EQ(r.recorder.I2CPutByte(0x40), Nack);
    r.recorder.I2CStop();
    r.bus.failStart(3, Status::SdaStuckLow);
    // A START that fails still becomes a log entry of its own, one with no address, and the
    // recorder returns the adapter's status unchanged.
    EXPECT_EQ(r.recorder.I2CStart(), Status::SdaStuckLow);
    r.recorder.I2CStop();
    r.bus.refuseByte(5);  // a data byte
    (void)r.recorder.I2CStart();
    (void)r.recorder.I2CPutByte(0x90);
    (void)r.recorder.I2CPutByte(0x01);
    r.recorder.I2CStop();
    r.bus.answerRead(2, 0x55, Nack);  // the master acknowledged, the line said otherwise
    (void)r.recorder.I2CStart();
    (void)r.recorder.I2CPutByte(0x91);
    (void)r.recorder.I2CGetByte(0, ack);
    r.recorder.I2CStop();

    // Everything reached the adapter underneath, as it was.
    EXPECT_EQ(r.bus.transcript(),
              "S A0 00 Sr A1 [3C+] [7E] P S 40* P S(08) P S 90 01* P S 91 [55+] P");
    // The log splits the same traffic at each STOP, one entry per transaction.
    EXPECT_EQ(r.transcripts(), (std::vector<std::string>{"S A0 00 Sr A1 [3C+] [7E] P", "S 40* P", "S(08) P",
                                                         "S 90 01* P", "S 91 [55+] P"}));
    const TransactionLog& log = r.recorder.log();
    // Each status names what went wrong: the address, the START, a data byte, or a read whose
    // acknowledge on the line differs from the master's.
    const std::vector<StatusCode> codes{log.at(0).status, log.at(1).status, log.at(2).status, log.at(3).status,
                                        log.at(4).status};
    EXPECT_EQ(codes, (std::vector<StatusCode>{Status::Ok, Status::AddressNack, Status::SdaStuckLow,
                                              Status::DataNack, Status::ReadAckCorrupted}));
    EXPECT_TRUE(log.at(0).hasAddress());
    EXPECT_EQ(log.at(0).address(), 0xA0);
    EXPECT_FALSE(log.at(2).hasAddress());
    // The clock was read at the START and at the STOP.
    EXPECT_EQ(log.at(0).durationUs, 10u);
    // An entry holds an index into the log's list of adapter names, not the name itself.
    EXPECT_EQ(log.adapterNames().at(log.at(0).adapter), "Simulated bus");
}

TEST(BusRecorder, TransactionsOfSeveralUsersAndAdaptersInterleaveAsTheyHappened)
{
    Recording r;
    auto quiet = [](StatusCode) {};
    // Two RegisterAccess users at different addresses share one recorder. Their status callback
    // ignores every result.
    RegisterAccess first(r.recorder, quiet, [] { return std::uint8_t{0x40}; });
    RegisterAccess second(r.recorder, quiet, [] { return std::uint8_t{0x90}; });
    (void)first.WriteByte(0x01, 0xF0);
    // A new name between transactions is added to the name list, and the next entry points at it
    // with index 1.
    r.adapterName = "Parallel port";
    (void)second.WriteByte(0x03, 0x00);
    EXPECT_EQ(r.transcripts(), (std::vector<std::string>{"S 40 01 F0 P", "S 90 03 00 P"}));
    EXPECT_EQ(r.recorder.log().adapterNames(), (std::vector<std::string>{"Simulated bus", "Parallel port"}));
    EXPECT_EQ(r.recorder.log().at(1).adapter, 1);
}

TEST(BusRecorder, AFullHistoryDropsTheOldestAndPauseWritesNothing)
{
    // With a capacity of three, only the last three of five transactions are kept, while total
    // counts all five.
    Recording r(3);
    for (std::uint8_t reg = 0; reg < 5; ++reg)
        r.writeRead(0xA0, reg);
    EXPECT_EQ(r.recorder.log().size(), 3u);
    EXPECT_EQ(r.recorder.log().total(), 5u);
    // The oldest entry kept is the third transaction, which wrote register 02.
    EXPECT_EQ(r.recorder.log().at(0).transcript().substr(0, 8), "S A0 02 ");
    r.recorder.setPaused(true);
    // While paused, the traffic still reaches the adapter, as the transcript's tail shows, but
    // total stays at five. With nothing queued, both reads return FF.
    r.writeRead(0xA0, 0x09);
    EXPECT_EQ(r.recorder.log().total(), 5u);
    EXPECT_EQ(r.bus.transcript().substr(r.bus.transcript().size() - 26), "S A0 09 Sr A1 [FF+] [FF] P");
    r.recorder.setPaused(false);
    // Clearing empties the kept rows but not the count, so the next transaction makes total six.
    r.recorder.log().clear();
    EXPECT_EQ(r.recorder.log().size(), 0u);
    r.writeRead(0xA0, 0x0A);
    EXPECT_EQ(r.recorder.log().total(), 6u);
}

TEST(MonitorFiles, TextHasOneTransactionALine)
{
    Recording r;
    r.bus.queueReads({0x3C, 0x7E});
    r.writeRead(0xA0, 0x00);
    r.bus.refuseByte(3);
    (void)r.recorder.I2CStart();
    (void)r.recorder.I2CPutByte(0x42);
    r.recorder.I2CStop();
    const auto rows = r.allRows();
    // Each line holds the UTC time of the START reading with microseconds, the adapter name, the
    // transcript, the status code and the duration. The second transaction starts at 30 µs because
    // the first used the readings at 10 and 20.
    EXPECT_EQ(transactionsAsText(r.recorder.log(), rows),
              "# time (UTC)\tadapter\ttransaction\tstatus\tmicroseconds\n"
              "2025-12-06T05:46:40.000010Z\tSimulated bus\tS A0 00 Sr A1 [3C+] [7E] P\t00\t10\n"
              "2025-12-06T05:46:40.000030Z\tSimulated bus\tS 42* P\t01\t10\n");
}

TEST(MonitorFiles, VcdDrawsStartBitsAcknowledgeAndStopAtTheClock)
{
    Recording r;
    (void)r.recorder.I2CStart();
    (void)r.recorder.I2CPutByte(0x80);
    r.recorder.I2CStop();
    const std::string vcd = transactionsAsVcd(r.recorder.log(), r.allRows(), 100);  // 10 µs a bit
    // The header is cut off, 21 being the length of the end-of-definitions line, so only the value
    // changes are compared.
    const std::string wave = vcd.substr(vcd.find("$enddefinitions $end\n") + 21);
    // SDA falls at 20 µs with SCL high, SCL falls 5 µs later; bit 7 (1) goes up at a
    // quarter period, SCL high for half; bits 6..0 are 0; the ninth bit is the
    // acknowledge (SDA low); the STOP raises SCL, then SDA.
    std::string expected = "#0\n1!\n1\"\n#20000\n0\"\n#25000\n0!\n"
                           "#27500\n1\"\n#30000\n1!\n#35000\n0!\n"
                           "#37500\n0\"\n#40000\n1!\n#45000\n0!\n";
    // Each bit period is 10 µs: SCL rises at its start and falls 5 µs later, while SDA stays low
    // through bits 5 to 0 and the acknowledge.
    for (int t = 50000; t <= 110000; t += 10000)  // bits 5..0 and the acknowledge: SDA stays low
        expected += "#" + std::to_string(t) + "\n1!\n#" + std::to_string(t + 5000) + "\n0!\n";
    // The STOP raises SCL at 120 µs and SDA 2.5 µs later, and a last time mark follows with no
    // change.
    expected += "#120000\n1!\n#122500\n1\"\n#145000\n";
    EXPECT_EQ(wave, expected);
}

// The waveform read back by sigrok's I²C decoder gives the same bytes,
// acknowledges and repeated STARTs.
TEST(MonitorFiles, SigrokDecodesTheVcdToTheSameTraffic)
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup.sh installs it)";
    Recording r;
    r.bus.queueReads({0x3C, 0x7E});
    r.writeRead(0xA0, 0x05);
    r.bus.refuseByte(3);
    (void)r.recorder.I2CStart();
    (void)r.recorder.I2CPutByte(0x42);
    r.recorder.I2CStop();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bus.vcd"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string vcd = transactionsAsVcd(r.recorder.log(), r.allRows(), 100);
    out.write(vcd.data(), static_cast<qint64>(vcd.size()));
    out.close();

    QProcess decode;
    decode.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), file,
                          QStringLiteral("-P"), QStringLiteral("i2c:scl=SCL:sda=SDA"), QStringLiteral("-A"),
                          QStringLiteral("i2c=start:repeat-start:stop:ack:nack:address-read:address-write:data-read:data-write")});
    // The test fails if the decoder has not finished within 30 s.
    ASSERT_TRUE(decode.waitForFinished(30000));
    const QString text = QString::fromUtf8(decode.readAllStandardOutput());
    QStringList seen;
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // section(':', 1) keeps everything after the first colon, so a line such as "i2c-1: Data
        // read: 3C" becomes "Data read: 3C".
        line = line.section(QLatin1Char(':'), 1).trimmed();  // drop the "i2c-1:" prefix
        if (line != QLatin1String("Read") && line != QLatin1String("Write"))  // the R/W bit's own mark
            seen << line;
    }
    // The decoder shows seven-bit addresses, so 0xA0 appears as 50 and 0x42 as 21. The refused
    // 0x42 ends with NACK.
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "Start|Address write: 50|ACK|Data write: 05|ACK|Start repeat|Address read: 50|ACK|Data read: 3C|ACK|"
              "Data read: 7E|NACK|Stop|Start|Address write: 21|NACK|Stop")
        << text.toStdString();
}

TEST(BusScan, ProbesEachRangeTheCautiousWay)
{
    const std::vector<std::pair<std::uint8_t, Probe>> table{
        {0x00, Probe::Skip},      {0x07, Probe::Skip},     {0x08, Probe::QuickWrite}, {0x2F, Probe::QuickWrite},
        {0x30, Probe::ReadByte},  {0x37, Probe::ReadByte}, {0x38, Probe::QuickWrite}, {0x4F, Probe::QuickWrite},
        {0x50, Probe::ReadByte},  {0x5F, Probe::ReadByte}, {0x60, Probe::QuickWrite}, {0x77, Probe::QuickWrite},
        {0x78, Probe::Skip},      {0x7F, Probe::Skip},
    };
    // Each range is given by its first and last address, so both ends of every probe kind are
    // checked.
    for (const auto& [address, probe] : table)
        EXPECT_EQ(probeFor(address, false), probe) << int(address);
    // With true, both ends of the otherwise skipped ranges get a quick write.
    EXPECT_EQ(probeFor(0x03, true), Probe::QuickWrite);
    EXPECT_EQ(probeFor(0x7C, true), Probe::QuickWrite);
}

TEST(BusScan, TranscriptOfEveryProbeKindOnTheTestAdapter)
{
    ScriptedAdapter bus;
    // With nobody answering, every probe is refused, so each address byte carries a star.
    bus.setNobodyAnswers(true);
    BusScan scan(bus);
    // Stepping until probed() reaches 0x31 covers the quick writes at 0x08 to 0x2F and the first
    // read, at 0x30.
    while (scan.probed() < 0x31)
        (void)scan.step();
    // 0x00–0x07 are not touched; 0x08 gets an address-only write; 0x30 a read.
    std::string expected;
    for (int a = 0x08; a < 0x30; ++a)
        expected += "S " + hexByte(static_cast<std::uint8_t>(a << 1)) + "* P ";
    expected += "S 61* P";
    EXPECT_EQ(bus.transcript(), expected);
    EXPECT_EQ(scan.at(0x05), BusScan::Seen::Skipped);
    EXPECT_EQ(scan.at(0x08), BusScan::Seen::Absent);

    ScriptedAdapter answering;
    BusScan found(answering);
    while (found.probed() <= 0x50)
        (void)found.step();
    const std::string t = answering.transcript();
    // On the default test adapter the read probe at 0x50 is acknowledged, and its FF byte is not
    // acknowledged by the master.
    EXPECT_EQ(t.substr(t.size() - 13), "P S A1 [FF] P");
}

TEST(BusScan, TheDefaultBoardsChipsShowInTheGridAndAStuckBusStopsTheScan)
{
    sim::SimulatedAdapter board;
    board.setPortBase(0x378);
    ScriptedAdapter bus(&board);
    BusScan scan(bus);
    while (scan.step()) {
    }
    EXPECT_TRUE(scan.done());
    EXPECT_EQ(scan.failure(), 0);
    int found = 0;
    // Counts the Found cells over all 128 seven-bit addresses; the default board must show at
    // least one.
    for (int a = 0; a < 128; ++a)
        found += scan.at(static_cast<std::uint8_t>(a)) == BusScan::Seen::Found;
    EXPECT_GT(found, 0);
    EXPECT_EQ(scan.at(0x50), BusScan::Seen::Found);  // the 24C02 at 0xA0
    const std::string grid = scan.grid();
    EXPECT_EQ(grid.substr(0, 52), "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n");
    EXPECT_NE(grid.find("50: 50 "), std::string::npos) << grid;
    // Row 00 shows blanks for the skipped 0x00 to 0x07 and dashes for the absent 0x08 to 0x0F.
    EXPECT_EQ(grid.substr(52, 52), "00:                         -- -- -- -- -- -- -- --\n") << grid;

    // A chip behind a refusing address reads as absent; a failing START ends the scan with a STOP.
    ScriptedAdapter stuck;
    stuck.failStart(3, Status::SclSdaStuckLow);
    BusScan halted(stuck);
    while (halted.step()) {
    }
    EXPECT_EQ(halted.failure(), Status::SclSdaStuckLow);
    // The scan stops at the probe whose START failed and closes that attempt with a STOP, which
    // the transcript's tail shows.
    EXPECT_EQ(halted.probed(), 0x0C);
    const std::string h = stuck.transcript();
    EXPECT_EQ(h.substr(h.size() - 7), "S(04) P");
}

// A chip that does not acknowledge its address (an EEPROM in its write cycle,
// say) is not found, and the scan goes on past it.
TEST(BusScan, AChipThatRefusesItsAddressReadsAsAbsent)
{
    sim::SimulatedAdapter board;
    board.setPortBase(0x378);
    ScriptedAdapter bus(&board);
    bus.refuseByte(0x50 - 0x08);  // the address byte of the probe at 0x50
    BusScan scan(bus);
    while (scan.step()) {
    }
    EXPECT_EQ(scan.at(0x50), BusScan::Seen::Absent);
    EXPECT_EQ(scan.at(0x20), BusScan::Seen::Found);
    EXPECT_TRUE(scan.done());
    // The refused probe at 0x50 and the read probe at 0x51 after it both show as starred
    // addresses, so the scan went on.
    EXPECT_NE(bus.transcript().find("S A1* P S A3* P"), std::string::npos);
}

// A kernel bus takes each probe as one message; the bus sees the same events.
TEST(BusScan, AnAdapterOfWholeMessagesGetsOneTransferAProbe)
{
    sim::SimulatedAdapter board;
    board.setPortBase(0x378);
    ScriptedAdapter bytes(&board), messages(&board);
    // Both adapters sit on the same simulated board; only the second moves whole messages.
    messages.setMovesMessages(true);
    BusScan byBytes(bytes), byMessages(messages);
    while (byBytes.step()) {
    }
    while (byMessages.step()) {
    }
    EXPECT_EQ(messages.transcript(), bytes.transcript());
    EXPECT_EQ(byMessages.grid(), byBytes.grid());
    // There is one transfer for each of the 0x70 addresses from 0x08 to 0x77, and none for the
    // skipped ranges.
    EXPECT_EQ(messages.transfers(), 0x78 - 0x08);
}

TEST(BusScan, StoppingMidwayLeavesTheBusStopped)
{
    ScriptedAdapter bus;
    BusScan scan(bus);
    for (int i = 0; i < 40; ++i)
        (void)scan.step();
    EXPECT_FALSE(scan.done());
    const std::string t = bus.transcript();
    // The transcript's last mark must be a STOP, so stopping between steps leaves no transaction
    // open.
    EXPECT_EQ(t.back(), 'P');
    EXPECT_EQ(scan.at(0x30), BusScan::Seen::NotProbed);
}

}  // namespace
}  // namespace tw

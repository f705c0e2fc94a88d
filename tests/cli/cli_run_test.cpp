// tarnwick-cli run as a user runs it: the built executable on the simulated
// board, with settings and data folders of its own so nothing reaches the real
// user's folders and every test starts from the shipped board.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "formats/intel_hex.h"

// Failures show texts, not UTF-16 code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tw::cli {
namespace {

// exit stays -1 when the process crashed rather than exiting normally.
struct Ran {
    int exit = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary directory as HOME, config, data and working directory, so board
// state kept between runs is shared only by the runs within one test.
class CliRun : public testing::Test {
protected:
    Ran run(const QStringList& args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home_.path());
        process.start(QStringLiteral(TW_CLI_PATH), args);
        // Waits up to a minute; a timeout fails the test and still gathers whatever output there
        // is.
        EXPECT_TRUE(process.waitForFinished(60000)) << args.join(QLatin1Char(' ')).toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    [[nodiscard]] QString path(const QString& name) const { return home_.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        // ASSERT in a void helper returns only from the helper, not from the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    [[nodiscard]] QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        // A missing file reads as an empty array, so the comparison fails instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // 32 KB that no two runs of a pattern would confuse, as another tool writes
    // Intel HEX: an extended linear address record first.
    static std::vector<std::uint8_t> pattern()
    {
        std::vector<std::uint8_t> bytes(32768);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 8));
        return bytes;
    }
    static QByteArray patternHex() { return QByteArray(":020000040000FA\r\n") + writeIntelHex(pattern()); }
    // Builds "eeprom ACTION --size 24C256 --address 0xA0 [more] FILE", with FILE placed in the
    // test's own directory.
    [[nodiscard]] QStringList eeprom(const char* action, const char* file, QStringList more = {}) const
    {
        return QStringList{QStringLiteral("eeprom"), QLatin1String(action), QStringLiteral("--size"),
                           QStringLiteral("24C256"), QStringLiteral("--address"), QStringLiteral("0xA0")}
            + more + QStringList{path(QLatin1String(file))};
    }

    QTemporaryDir home_;
};

TEST_F(CliRun, HelpListsTheCommandsAndEachCommandHasItsOwn)
{
    const Ran general = run({QStringLiteral("--help")});
    EXPECT_EQ(general.exit, 0);
    for (const char* command : {"scan", "transfer", "--adapter", "--fresh-board"})
        EXPECT_TRUE(general.out.contains(QLatin1String(command))) << command;
    const Ran transfer = run({QStringLiteral("transfer"), QStringLiteral("--help")});
    EXPECT_EQ(transfer.exit, 0);
    EXPECT_TRUE(transfer.out.startsWith(QStringLiteral("Usage: tarnwick-cli transfer [options] MESSAGE...")));
    EXPECT_TRUE(transfer.out.contains(QStringLiteral("--verbose")));
}

TEST_F(CliRun, ScanPrintsTheGridOfTheDefaultBoard)
{
    const Ran ran = run({QStringLiteral("scan")});
    EXPECT_EQ(ran.exit, 0) << ran.err.toStdString();
    const QStringList lines = ran.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 9);
    // The grid shows 7-bit addresses; lines[0] is the header, so lines[3] is row 0x20 and lines[6]
    // is row 0x50.
    EXPECT_EQ(lines[0], QStringLiteral("     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f"));
    // PCA9554 at 0x40 and 0xE0, 24C02 at 0xA0, PCA9555 at 0xE8 (8-bit addresses).
    EXPECT_EQ(lines[3], QStringLiteral("20: 20 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --"));
    EXPECT_EQ(lines[6], QStringLiteral("50: 50 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --"));
    // 8-bit 0xE0 and 0xE8 become 0x70 and 0x74; the row ends at 0x77, padded with spaces.
    EXPECT_EQ(lines[8], QStringLiteral("70: 70 -- -- -- 74 -- -- --                        "));
    EXPECT_TRUE(ran.err.isEmpty());
}

TEST_F(CliRun, TransferWritesThenReadsBackWithRepeatedStart)
{
    // PCA9554 at 0x40: configuration register 3 written, then read back after
    // a repeated START; the later messages keep the first one's address.
    const Ran ran = run({QStringLiteral("transfer"), QStringLiteral("--verbose"), QStringLiteral("w2@0x40"),
                         QStringLiteral("0x03"), QStringLiteral("0xF0"), QStringLiteral("w1"), QStringLiteral("3"),
                         QStringLiteral("r2")});
    EXPECT_EQ(ran.exit, 0) << ran.err.toStdString();
    // Read values go to standard output; with --verbose the bus transcript goes to standard error,
    // all messages joined by repeated STARTs under one STOP.
    EXPECT_EQ(ran.out, QStringLiteral("0xF0 0xF0\n"));
    EXPECT_EQ(ran.err, QStringLiteral("S 40 03 F0 Sr 40 03 Sr 41 [F0+] [F0] P\n"));
}

TEST_F(CliRun, TransferToNobodyEndsWithTheAddressStatus)
{
    const Ran ran = run({QStringLiteral("transfer"), QStringLiteral("r1@0x22")});
    // Nothing answers at 0x22; the exit code equals the address-refused status 1.
    EXPECT_EQ(ran.exit, 1);
    EXPECT_TRUE(ran.out.isEmpty());
    EXPECT_TRUE(ran.err.startsWith(QStringLiteral("tarnwick-cli: "))) << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral("(status 1)"))) << ran.err.toStdString();
}

TEST_F(CliRun, EepromWrittenFromIntelHexInOneRunReadsBackInTheNext)
{
    writeFile(QStringLiteral("image.hex"), patternHex());
    const Ran ran = run(eeprom("write", "image.hex"));
    EXPECT_EQ(ran.exit, 0) << ran.err.toStdString();
    EXPECT_TRUE(ran.out.isEmpty());
    // Standard error is no terminal here: no progress bar, only the result.
    EXPECT_EQ(ran.err, QStringLiteral("Wrote and verified 32768 bytes of the 24C256 at 0xA0\n"));

    // The part keeps its contents: the next run reads them back.
    const Ran read = run(eeprom("read", "back.bin"));
    EXPECT_EQ(read.exit, 0) << read.err.toStdString();
    const std::vector<std::uint8_t> expected = pattern();
    EXPECT_EQ(readFile(QStringLiteral("back.bin")),
              QByteArray(reinterpret_cast<const char*>(expected.data()), static_cast<qsizetype>(expected.size())));

    // A file that differs in one byte fails its verify in yet another run.
    std::vector<std::uint8_t> changed = expected;
    // Flipping one bit at 0x7F00 makes the verify fail at exactly that address.
    changed[0x7F00] ^= 0x01;
    writeFile(QStringLiteral("changed.hex"), writeIntelHex(changed));
    const Ran verify = run(eeprom("verify", "changed.hex"));
    // The exit code is the verify status, 153.
    EXPECT_EQ(verify.exit, 153);
    EXPECT_TRUE(verify.err.contains(QStringLiteral("Device failed Verify at Address 0x7F00"))) << verify.err.toStdString();

    // A fresh board starts erased and forgets what was kept.
    const Ran fresh = run(eeprom("verify", "image.hex", {QStringLiteral("--fresh-board")}));
    EXPECT_EQ(fresh.exit, 153);
    EXPECT_TRUE(fresh.err.contains(QStringLiteral("Read value=0xFF"))) << fresh.err.toStdString();
    // The run after --fresh-board finds the part erased too: the fresh board replaced the kept
    // one.
    const Ran after = run(eeprom("read", "after.bin"));
    EXPECT_EQ(readFile(QStringLiteral("after.bin")), QByteArray(32768, char(0xFF)));
}

TEST_F(CliRun, EepromVerifyFailsOnAChangedByte)
{
    // The board's 24C256 starts erased; the file differs from it in one byte.
    QByteArray image(32768, char(0xFF));
    image[0x1234] = 0x00;
    writeFile(QStringLiteral("image.bin"), image);
    const Ran ran = run(eeprom("verify", "image.bin"));
    EXPECT_EQ(ran.exit, 153);
    EXPECT_EQ(ran.err, QStringLiteral("tarnwick-cli: Verify Error (status 153): Device failed Verify at Address "
                                      "0x1234, Read value=0xFF, Correct value=0x00\n"));
}

TEST_F(CliRun, EepromReadNeedsForceToOverwrite)
{
    writeFile(QStringLiteral("kept.bin"), "keep me");
    const Ran refused = run(eeprom("read", "kept.bin"));
    // Exit 2, the usage error, and the existing file is left exactly as it was.
    EXPECT_EQ(refused.exit, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("exists; give --force to overwrite it")));
    EXPECT_EQ(readFile(QStringLiteral("kept.bin")), QByteArray("keep me"));
    const Ran forced = run(eeprom("read", "kept.bin", {QStringLiteral("--force")}));
    EXPECT_EQ(forced.exit, 0) << forced.err.toStdString();
    // With --force the whole part is read back, and on a fresh part every byte is 0xFF.
    EXPECT_EQ(readFile(QStringLiteral("kept.bin")), QByteArray(32768, char(0xFF)));
}

TEST_F(CliRun, EepromRefusesAFileLargerThanThePart)
{
    // One byte more than the 24C256 holds.
    writeFile(QStringLiteral("big.bin"), QByteArray(32769, 0));
    const Ran ran = run(eeprom("write", "big.bin"));
    EXPECT_EQ(ran.exit, 2);
    EXPECT_TRUE(ran.err.endsWith(QStringLiteral("the file holds 32769 bytes, the 24C256 only 32768\n")))
        << ran.err.toStdString();
}

TEST_F(CliRun, RunSendsTheListOrTheSequenceWithTranscripts)
{
    // After the header line, each row gives an address, Write or Read, a Yes/No flag and data. The
    // row with No ends without P, so the next one starts with a repeated START. The row of commas
    // ends the list, and the Sequence line gives the order in which --sequence sends messages.
    writeFile(QStringLiteral("messages.txt"),
              "Expert Mode Data File\r\n"
              "40,Write,Yes,0,03,F0,Comments: port 4-7 in\r\n"
              "40,Write,No,0,03,TH\r\n"
              "40,Read,Yes,0,XX,PL\r\n"
              ",,,,\r\n"
              "Sequence:03,01\r\n");
    const Ran list = run({QStringLiteral("run"), path(QStringLiteral("messages.txt"))});
    EXPECT_EQ(list.exit, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, QStringLiteral("1: S 40 03 F0 P | Transmission successful (status 0)\n"
                                       "2: S 40 03 TH | Transmission successful (status 0)\n"
                                       "3: Sr 41 [F0] PL P | Transmission successful (status 0)\n"));
    const Ran sequence = run({QStringLiteral("run"), QStringLiteral("--sequence"), path(QStringLiteral("messages.txt"))});
    EXPECT_EQ(sequence.exit, 0) << sequence.err.toStdString();
    // A new run: the configuration register is back at its power-on value.
    EXPECT_EQ(sequence.out, QStringLiteral("3: S 41 [FF] PL P | Transmission successful (status 0)\n"
                                           "1: S 40 03 F0 P | Transmission successful (status 0)\n"));
}

TEST_F(CliRun, RunStopsAtTheFirstFailureAndRefusesOtherFiles)
{
    writeFile(QStringLiteral("fails.txt"), "Expert Mode Data File\r\n22,Write,Yes,0,01\r\n40,Write,Yes,0,03,F0\r\n");
    const Ran failed = run({QStringLiteral("run"), path(QStringLiteral("fails.txt"))});
    // The first message meets no device; the run stops there, printing one line and exiting with
    // status 1.
    EXPECT_EQ(failed.exit, 1);
    EXPECT_TRUE(failed.out.startsWith(QStringLiteral("1: S 22* P | "))) << failed.out.toStdString();
    EXPECT_EQ(failed.out.count(QLatin1Char('\n')), 1);

    writeFile(QStringLiteral("other.txt"), "Some Other File\r\n");
    const Ran other = run({QStringLiteral("run"), path(QStringLiteral("other.txt"))});
    // 72 is the exit code for a file without the Expert Mode header.
    EXPECT_EQ(other.exit, 72);
    EXPECT_TRUE(other.err.contains(QStringLiteral("is not an Expert Mode data file"))) << other.err.toStdString();

    writeFile(QStringLiteral("bad.txt"), "Expert Mode Data File\r\n40,Write,Yes,0,03,ZZ\r\n");
    const Ran bad = run({QStringLiteral("run"), path(QStringLiteral("bad.txt"))});
    // The bad data is refused before anything is sent: no output lines and a usage exit.
    EXPECT_EQ(bad.exit, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.endsWith(QStringLiteral("message 1 cannot be sent: Data '03,ZZ'\n"))) << bad.err.toStdString();
}

struct UsageCase {
    const char* name;
    QStringList args;
    const char* message;
};

// Inherits CliRun, so each usage case runs in a directory of its own.
class CliUsage : public CliRun, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, ExitsTwoWithAClearMessage)
{
    const Ran ran = run(GetParam().args);
    EXPECT_EQ(ran.exit, 2);
    EXPECT_TRUE(ran.out.isEmpty());
    // Each message is checked as a prefix, so it may go on with more text.
    EXPECT_TRUE(ran.err.startsWith(QStringLiteral("tarnwick-cli: ") + QLatin1String(GetParam().message)))
        << ran.err.toStdString();
    EXPECT_TRUE(ran.err.contains(QStringLiteral("--help' for more information.")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command given"},
        UsageCase{"UnknownCommand", {QStringLiteral("frob")}, "'frob' is not a command"},
        UsageCase{"UnknownOption", {QStringLiteral("scan"), QStringLiteral("--frob")}, "Unknown option 'frob'."},
        UsageCase{"BadAdapter", {QStringLiteral("--adapter"), QStringLiteral("usb"), QStringLiteral("scan")},
                  "'usb' is not an adapter"},
        UsageCase{"BadFrequency", {QStringLiteral("scan"), QStringLiteral("--frequency=400")},
                  "'400' is not a frequency from 1 to 100 kHz"},
        UsageCase{"ScanArgument", {QStringLiteral("scan"), QStringLiteral("extra")}, "scan takes no arguments"},
        UsageCase{"EepromNoSize", {QStringLiteral("eeprom"), QStringLiteral("read"), QStringLiteral("x.bin")},
                  "--size is required (24C00, 24C01"},
        UsageCase{"EepromBadAction",
                  {QStringLiteral("eeprom"), QStringLiteral("erase"), QStringLiteral("--size=24C02"), QStringLiteral("x.bin")},
                  "'erase' is not read, write or verify"},
        UsageCase{"EepromUnknownFormat",
                  {QStringLiteral("eeprom"), QStringLiteral("read"), QStringLiteral("--size=24C02"), QStringLiteral("x.txt")},
                  "cannot tell the format of 'x.txt' from its name: give --format hex, bin or mem"},
        UsageCase{"EepromAddressOutsideTheBlocks",
                  {QStringLiteral("eeprom"), QStringLiteral("read"), QStringLiteral("--size=24C16"),
                   QStringLiteral("--address=0xA2"), QStringLiteral("x.bin")},
                  "the 24C16 cannot sit at 0xA2 (A0)"},
        UsageCase{"TransferSyntax", {QStringLiteral("transfer"), QStringLiteral("r4")},
                  "'r4': the first message needs an address"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::cli

/*
 * Drives small-EEPROM windows through a test bench to check their file handling: the Save As and
 * Open dialogs, the .mem format with its 24-byte header of settings, Intel HEX and raw binary
 * files, and the errors each reader reports. Every test builds its own bench, opens a window from
 * a size menu item, then saves or opens files in a shared temporary directory. It then compares
 * file bytes, grid cells, combo boxes and the window caption. The prompter records dialog
 * captions, filters, folders, message boxes and beeps, so cancelled dialogs and error boxes are
 * checked without any user input.
 */
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "eeprom_fixture.h"
#include "memory/eeprom_setup_panel.h"
#include "formats/intel_hex.h"
#include "formats/memory_files.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// Dialog filter strings. The one passed to saveAs or openFile is the type chosen in the dialog,
// and that choice, not the file's extension, picks the reader or writer, as
// theChosenTypeNotTheExtensionPicksTheReader shows.
const QString kMem = QStringLiteral("mem files (*.mem)");
const QString kHex = QStringLiteral("hex files (*.hex)");
const QString kBin = QStringLiteral("bin files (*.bin)");

// Copies a file's bytes into a vector so they compare directly against test::pattern results.
std::vector<std::uint8_t> bytesOf(const QByteArray& array)
{
    return {array.begin(), array.end()};
}

}  // namespace

// All tests share one temporary directory that lives as long as the test object; path() joins a
// file name onto it, and tests reuse names such as short.mem by overwriting them.
class SmallEeFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void theDialogsHaveTheirTitlesAndFileTypes()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        bench.saveAs(w, QString(), kMem);  // cancelled
        // Both dialogs are recorded even when no file is chosen, so the caption list holds the
        // save caption first and the open caption second.
        bench.openFile(w, QString(), kMem);
        QCOMPARE(bench.ctx->prompter.fileCaptions, (QStringList{"Save EEPROM Data As", "Open EEPROM File"}));
        // The three filters are offered joined by ";;" in mem, hex, bin order.
        QCOMPARE(bench.ctx->prompter.fileFilters.first(),
                 QStringLiteral("mem files (*.mem);;hex files (*.hex);;bin files (*.bin)"));
        QCOMPARE(w->windowTitle(), QStringLiteral("256 Byte (2048 bit) EEPROM"));
    }

    void memFilesHaveTheSizeOfTheirDeviceAndCarryTheSettings()
    {
        Bench bench;
        TfrmSmallEE* big = bench.open("mnu16K");
        big->cells().setBytes(0, test::pattern(2048));
        Bench::child<QSpinBox>(big, "spnWriteTime")->setValue(300);
        Bench::setCombo(big, "cmbPageSize", "32");
        bench.saveAs(big, path("big.mem"), kMem);
        const QByteArray file = Bench::fileContents(path("big.mem"));
        // The file is 2072 bytes: 24 header bytes, which carry the page size, write time and size
        // set above, and then the 2048 data bytes unchanged from offset 24.
        QCOMPARE(file.size(), 2072);
        QCOMPARE(file.left(24), QByteArray("EEPROM_Data_File**\xA0\x20\x2C\x01\x00\x08", 24));
        QCOMPARE(bytesOf(file.mid(24)), test::pattern(2048));
        // A successful save makes the file's path the window caption.
        QCOMPARE(big->windowTitle(), path("big.mem"));

        TfrmSmallEE* small = bench.open("mnu16Byte");
        Bench::setCombo(small, "cmbDeviceAddress", "AC");
        bench.saveAs(small, path("small.mem"), kMem);
        // A 16-byte window writes 24 + 16 = 40 bytes, and header byte 18 holds the device address
        // chosen in the combo box.
        QCOMPARE(Bench::fileContents(path("small.mem")).size(), 40);
        QCOMPARE(Bench::fileContents(path("small.mem"))[18], '\xAC');

        // Reading back: settings and bytes.
        TfrmSmallEE* back = bench.open("mnu16Byte");
        // Opening restores the device address from the header and retitles the window with the
        // file's path.
        bench.openFile(back, path("small.mem"), kMem);
        QCOMPARE(Bench::child<QComboBox>(back, "cmbDeviceAddress")->currentText(), QStringLiteral("AC"));
        QCOMPARE(back->windowTitle(), path("small.mem"));
    }

    void aMemFileWithPageSizeZeroGivesEight()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        // The fields are device address, page size, write time and data, read back in that order
        // by the checks below. The page size 0 in the file shows as 8, replacing the 1 chosen
        // beforehand.
        SmallMemFile file{0xA6, 0, 25, test::pattern(256)};
        Bench::writeFile(path("zero.mem"), writeSmallMemFile(file));
        Bench::setCombo(w, "cmbPageSize", "1");
        bench.openFile(w, path("zero.mem"), kMem);
        QCOMPARE(Bench::child<QComboBox>(w, "cmbPageSize")->currentText(), QStringLiteral("8"));
        QCOMPARE(Bench::child<QComboBox>(w, "cmbDeviceAddress")->currentText(), QStringLiteral("A6"));
        QCOMPARE(Bench::child<QSpinBox>(w, "spnWriteTime")->value(), 25);
        QCOMPARE(w->cells().toBytes().bytes, test::pattern(256));
    }

    // Settings the window's lists do not offer are taken as the file gives them,
    // shown, and used by the next transfer: address 0xA1 writes to A0 (bit 0
    // cleared), page size 4 writes pages of four bytes.
    void foreignSettingsFromAMemFileGovernTheNextWriteAll()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        Bench::setCombo(w, "cmbDeviceAddress", "A6");
        // 0xA1 and page size 4 are not in the window's lists. 5000 ms is above the spin box's
        // maximum, so the write time ends at kMaxWriteTimeMs.
        SmallMemFile file{0xA1, 4, 5000, test::pattern(16)};
        Bench::writeFile(path("foreign.mem"), writeSmallMemFile(file));
        bench.openFile(w, path("foreign.mem"), kMem);
        QCOMPARE(Bench::child<QComboBox>(w, "cmbDeviceAddress")->currentText(), QStringLiteral("A1"));
        QCOMPARE(Bench::child<QComboBox>(w, "cmbPageSize")->currentText(), QStringLiteral("4"));
        QCOMPARE(Bench::child<QSpinBox>(w, "spnWriteTime")->value(), EepromSetupPanel::kMaxWriteTimeMs);
        // The transcript is cleared so it holds only the Write All below, which opens with slave
        // A0 and word address 00.
        bench.ctx->adapter.reset();
        Bench::click(w, "btnWrite");
        const QString transcript = QString::fromStdString(bench.ctx->adapter.transcript());
        QVERIFY2(transcript.startsWith(QStringLiteral("S A0 00 ")), qPrintable(transcript));
        const auto p = test::pattern(16);
        // With page size 4, the 16 bytes go out as four transactions at word addresses 00, 04, 08
        // and 0C, each carrying its four pattern bytes and ending in P.
        for (int page = 0; page < 16; page += 4)
            QVERIFY2(transcript.contains(QStringLiteral("S A0 %1 %2 %3 %4 %5 P")
                                             .arg(hexCellText(std::uint8_t(page)), hexCellText(p[page]),
                                                  hexCellText(p[page + 1]), hexCellText(p[page + 2]),
                                                  hexCellText(p[page + 3]))),
                     qPrintable(transcript));

        // A 2 KB window reads the file's 16 bytes and keeps the rest.
        TfrmSmallEE* big = bench.open("mnu16K");
        // Opening the 16-byte file in a 2048-byte window changes only cells 0 to 15; cell 16 keeps
        // the erased FF.
        bench.openFile(big, path("foreign.mem"), kMem);
        QCOMPARE(big->cells().hexText(15), hexCellText(p[15]));
        QCOMPARE(big->cells().hexText(16), QStringLiteral("FF"));
    }

    void aTruncatedMemFileChangesNothingAndSaysSo()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        // A complete file is 24 + 256 = 280 bytes. Each prefix tried, from empty up to 279 bytes
        // (one short), must be refused.
        const QByteArray whole = writeSmallMemFile({0xA4, 16, 20, test::pattern(256)});
        for (int size : {0, 12, 24, 200, 279}) {
            Bench::writeFile(path("short.mem"), whole.left(size));
            bench.openFile(w, path("short.mem"), kMem);
            // The refusal shows only in status panel 0. The grid stays erased, the address stays
            // A0 and the caption stays the default, so nothing from a partial file is applied.
            QCOMPARE(bench.panel0(),
                     QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Data File: "
                                    "shorter than its header says</FONT></B>"));
            QCOMPARE(w->cells().toBytes().bytes, std::vector<std::uint8_t>(256, 0xFF));
            QCOMPARE(Bench::child<QComboBox>(w, "cmbDeviceAddress")->currentText(), QStringLiteral("A0"));
            QCOMPARE(w->windowTitle(), QStringLiteral("256 Byte (2048 bit) EEPROM"));
        }
        // A file that cannot be opened raises a message box instead of the red status text.
        bench.openFile(w, path("missing.mem"), kMem);
        QCOMPARE(bench.ctx->prompter.asked.back().text, QStringLiteral("Failed to open or create file"));
    }

    void hexFilesOfTheWindow()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        bench.saveAs(w, path("erased.hex"), kHex);
        // An all-FF grid produces no data records, only the end-of-file record, with CRLF line
        // ends.
        QCOMPARE(Bench::fileContents(path("erased.hex")), QByteArray(":00000001FF\r\n"));
        for (int i = 0; i < 16; ++i)
            w->cells().setByte(0x20 + i, static_cast<std::uint8_t>(i));
        w->cells().editHexText(0x45, "7 ");  // a one-digit cell is its value
        bench.saveAs(w, path("rows.hex"), kHex);
        // Only rows holding a non-FF byte are written, each as one 16-byte record. The first
        // record's checksum is 0x10 + 0x00 + 0x20 + 0x00 + (0 + 1 + … + 15 = 0x78) = 0xA8, and
        // 0x100 − 0xA8 = 0x58.
        QCOMPARE(Bench::fileContents(path("rows.hex")),
                 QByteArray(":10002000000102030405060708090A0B0C0D0E0F58\r\n"
                            ":10004000FFFFFFFFFF07FFFFFFFFFFFFFFFFFFFFB8\r\n"
                            ":00000001FF\r\n"));
        // Read back into an edited grid: gaps are erased, and the save dialog offers the file next.
        TfrmSmallEE* back = bench.open("mnu2K");
        // The grid is filled first so the read proves that addresses absent from the file are set
        // to FF rather than kept.
        back->cells().setBytes(0, test::pattern(256));
        bench.openFile(back, path("rows.hex"), kHex);
        QCOMPARE(back->cells().hexText(0x2F), QStringLiteral("0F"));
        QCOMPARE(back->cells().hexText(0x45), QStringLiteral("07"));
        QCOMPARE(back->cells().hexText(0x00), QStringLiteral("FF"));
        QCOMPARE(back->windowTitle(), path("rows.hex"));
        bench.saveAs(back, QString(), kHex);
        // After an open, the save dialog starts at the opened file's path.
        QCOMPARE(bench.ctx->prompter.fileFolders.last(), path("rows.hex"));
    }

    void theChosenTypeNotTheExtensionPicksTheReader()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        // A file named .mem but opened as hex is parsed as Intel HEX. Its one record puts 41 to 44
        // into cells 0 to 3, so cell 3 shows D.
        Bench::writeFile(path("looks.mem"), ":0400000041424344F2\r\n:00000001FF\r\n");
        bench.openFile(w, path("looks.mem"), kHex);
        QCOMPARE(w->cells().charText(3), QStringLiteral("D"));
        Bench::writeFile(path("looks.hex"), QByteArray("0123456789"));
        // Opened as bin, the ten ASCII digits land byte for byte in cells 0 to 9, so cell 9 is
        // 0x39, shown as 9. Cells past the file's length keep what the previous open left.
        bench.openFile(w, path("looks.hex"), kBin);
        QCOMPARE(w->cells().hexText(9), QStringLiteral("39"));
        QCOMPARE(w->cells().charText(9), QStringLiteral("9"));
        QCOMPARE(w->cells().hexText(10), QStringLiteral("FF"));  // beyond the 10 bytes: as it was
        QCOMPARE(w->cells().charText(4), QStringLiteral("4"));
    }

    void badHexFilesChangeNothing()
    {
        // status is the red text expected in panel 0, or null when a conversion error box is
        // expected instead; beep says whether exactly one beep must be recorded.
        struct Case {
            const char* file;
            const char* status;  // nothing: the conversion error box
            bool beep;
        };
        const Case cases[] = {
            {":0400000041424344F2\r\nhello\r\n", "Invalid Hex File", true},
            {":0100000041BE\r\n:0108000011E6\r\n", "Invalid Hex File Address", true},
            {":0400000041424344F2\r\n:04001000414243\r\n", nullptr, false},
            {":04000000414Z4344EE\r\n", nullptr, false},
            {":0100000401FA\r\n", "Invalid Hex File", true},
            {":0400000041424344F2\r\n:0400100041424344E3\r\n", "Invalid Hex File: wrong checksum in line 2", true},
        };
        for (const Case& c : cases) {
            Bench bench;
            TfrmSmallEE* w = bench.open("mnu16K");
            // Every case starts from a full pattern grid and checks that the grid and caption stay
            // untouched, so a bad file is rejected as a whole even when its first lines are valid.
            w->cells().setBytes(0, test::pattern(2048));
            Bench::writeFile(path("bad.hex"), QByteArray(c.file));
            bench.openFile(w, path("bad.hex"), kHex);
            QCOMPARE(w->cells().toBytes().bytes, test::pattern(2048));
            QCOMPARE(w->windowTitle(), QStringLiteral("2048 Byte (16384 bit) EEPROM"));
            if (c.status) {
                QCOMPARE(bench.panel0(),
                         QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">%1</FONT></B>")
                             .arg(QString::fromLatin1(c.status)));
                QVERIFY(bench.ctx->prompter.asked.empty());
            } else {
                // Cases without a status raise exactly one conversion error box and no beep.
                QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
                QVERIFY(bench.ctx->prompter.asked[0].text.endsWith("is not a valid integer value"));
            }
            QCOMPARE(bench.ctx->prompter.beeps, c.beep ? 1 : 0);
        }
    }

    void everyFormatRoundTripsTheSimulatedDevice()
    {
        for (const QString& type : {kMem, kHex, kBin}) {
            // Each file type gets a fresh bench with its own simulated 24C08, so the three runs
            // share no state.
            Bench bench(true);
            sim::SerialEeprom& chip = bench.place("24C08");
            chip.memory() = test::pattern(1024, 7);
            // The erased rows are rows the hex writer leaves out, so the round trip also checks
            // that skipped rows come back as FF.
            std::fill(chip.memory().begin() + 0x100, chip.memory().begin() + 0x140, 0xFF);  // erased rows
            TfrmSmallEE* w = bench.open("mnu8K");
            Bench::click(w, "btnRead");
            const QString name = path("device.") + Prompter::suffixOfFileType(type);
            bench.saveAs(w, name, type);
            TfrmSmallEE* back = bench.open("mnu8K");
            bench.openFile(back, name, type);
            QCOMPARE(back->cells().toBytes().bytes, chip.memory());
            // And it goes back onto the device unchanged.
            std::fill(chip.memory().begin(), chip.memory().end(), 0x00);
            Bench::setCombo(back, "cmbPageSize", "16");
            Bench::click(back, "btnWrite");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
            QCOMPARE(chip.memory(), back->cells().toBytes().bytes);
        }
    }

    void aFailedSaveKeepsTheOldFileAndTheCaption()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        // The directory does not exist, so the save fails with one critical box and the caption
        // stays as it was.
        bench.saveAs(w, path("nowhere/x.mem"), kMem);
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].icon, QMessageBox::Critical);
        QVERIFY(bench.ctx->prompter.asked[0].text.startsWith("Cannot save file"));
        QCOMPARE(w->windowTitle(), QStringLiteral("256 Byte (2048 bit) EEPROM"));

        Bench::writeFile(path("keep.bin"), "old");
        // An empty cell cannot be converted, so the save stops with the conversion box before the
        // file is replaced; keep.bin still holds "old".
        w->cells().editHexText(7, "");
        bench.saveAs(w, path("keep.bin"), kBin);
        QCOMPARE(bench.ctx->prompter.asked.back().text, QStringLiteral("'' is not a valid integer value"));
        QCOMPARE(Bench::fileContents(path("keep.bin")), QByteArray("old"));
    }
};

QTEST_MAIN(SmallEeFilesTest)
#include "small_ee_files_test.moc"

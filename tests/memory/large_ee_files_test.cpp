/*
 * Saves and opens the large EEPROM window's data in three file formats: the mem format with a
 * settings header, Intel HEX, and raw binary. The checks compare file bytes and the grid, combo
 * box and spin box contents after a load. In the mem format a 26-byte header precedes the data,
 * and the tests show the device size as a 16-bit field at offsets 22–23 and the page size at
 * 24–25, low byte first. Other tests cover what a size field larger or smaller than the window
 * does and which stored page sizes map to which combo entry. Files go in a temporary directory
 * that lasts as long as the test object.
 */
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "eeprom_fixture.h"
#include "formats/intel_hex.h"
#include "formats/memory_files.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// The filter texts double as the file-type choice passed to `saveAs` and `openFile`.
const QString kMem = QStringLiteral("mem files (*.mem)");
const QString kHex = QStringLiteral("hex files (*.hex)");
const QString kBin = QStringLiteral("bin files (*.bin)");

// Current text of the page-size combo box, read back after a load to see which entry the stored
// value selected.
QString pageSize(QWidget* w)
{
    return Bench::child<QComboBox>(w, "cmbPageSize")->currentText();
}

}  // namespace

class LargeEeFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Builds a path inside the temporary directory, which is removed when the test object is
    // destroyed.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    // With an empty file name the prompter still records the dialog captions and the combined
    // filter. The window keeps its size caption because no file was chosen.
    void theDialogsHaveTheirTitlesAndFileTypes()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        bench.saveAs(w, QString(), kMem);
        bench.openFile(w, QString(), kMem);
        QCOMPARE(bench.ctx->prompter.fileCaptions, (QStringList{"Save EEPROM Data As", "Open EEPROM File"}));
        QCOMPARE(bench.ctx->prompter.fileFilters.first(),
                 QStringLiteral("mem files (*.mem);;hex files (*.hex);;bin files (*.bin)"));
        QCOMPARE(w->windowTitle(), QStringLiteral("4096 Byte (32768 bit) EEPROM"));
    }

    // 4122 bytes is the 26-byte header plus 4096 data bytes. The header's size field holds 0x1000
    // as "\x00\x10" at offsets 22–23, and the page size 64 is "\x40\x00" at 24–25. The device
    // address, page size and write time typed here return when the file is opened in a second
    // window, and both windows take the path as their title.
    void theLargeMemLayoutCarriesTheSettings()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        w->cells().setBytes(0, test::pattern(4096));
        Bench::setCombo(w, "cmbDeviceAddress", "A6");
        Bench::setCombo(w, "cmbPageSize", "64");
        Bench::child<QSpinBox>(w, "spnWriteTime")->setValue(300);
        bench.saveAs(w, path("four.mem"), kMem);
        const QByteArray file = Bench::fileContents(path("four.mem"));
        QCOMPARE(file.size(), 4122);
        QCOMPARE(file.left(26), QByteArray("EEPROM_Data_File**\xA6\x00\x2C\x01\x00\x10\x40\x00", 26));
        QCOMPARE(std::vector<std::uint8_t>(file.begin() + 26, file.end()), test::pattern(4096));
        QCOMPARE(w->windowTitle(), path("four.mem"));

        auto* back = bench.open<TfrmEEPROM>("mnu4Kx8");
        bench.openFile(back, path("four.mem"), kMem);
        QCOMPARE(back->cells().toBytes().bytes, test::pattern(4096));
        QCOMPARE(Bench::child<QComboBox>(back, "cmbDeviceAddress")->currentText(), QStringLiteral("A6"));
        QCOMPARE(pageSize(back), QStringLiteral("64"));
        QCOMPARE(Bench::child<QSpinBox>(back, "spnWriteTime")->value(), 300);
        QCOMPARE(back->windowTitle(), path("four.mem"));
    }

    // 65536 does not fit the 16-bit size field, so a full 64 KB file stores 0 there. 26 + 65536 is
    // the file length.
    void a64KFileStoresItsSizeAsZero()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu64Kx8");
        const auto data = test::pattern(65536, 5);
        w->cells().setBytes(0, data);
        Bench::setCombo(w, "cmbDeviceAddress", "AA");
        bench.saveAs(w, path("full.mem"), kMem);
        const QByteArray file = Bench::fileContents(path("full.mem"));
        QCOMPARE(file.size(), 26 + 65536);
        QCOMPARE(file.mid(22, 2), QByteArray("\x00\x00", 2));

        // A 64 KB window takes all of it.
        auto* whole = bench.open<TfrmEEPROM>("mnu64Kx8");
        bench.openFile(whole, path("full.mem"), kMem);
        QVERIFY(whole->cells().toBytes().bytes == data);
        QCOMPARE(Bench::child<QComboBox>(whole, "cmbDeviceAddress")->currentText(), QStringLiteral("AA"));

        // A 4 KB window reads size 0: no bytes, and nothing to complain about.
        auto* small = bench.open<TfrmEEPROM>("mnu4Kx8");
        bench.openFile(small, path("full.mem"), kMem);
        QCOMPARE(small->cells().toBytes().bytes, std::vector<std::uint8_t>(4096, 0xFF));
        QVERIFY(bench.ctx->prompter.asked.empty());
        // A 4 KB window loads nothing for size 0: it shows no message, clears the status panel and
        // leaves every cell at 0xFF. It still takes the device address from the header.
        QCOMPARE(bench.panel0(), Bench::emptyPanel());
        QCOMPARE(Bench::child<QComboBox>(small, "cmbDeviceAddress")->currentText(), QStringLiteral("AA"));
    }

    // Saving page size 1 stores 1, and loading 1 selects 8. In the table, values below 16 show 8,
    // 31 shows 16, 63 shows 32, 100 shows 64 and 128 shows 128, while 129 falls back to 8. Each
    // file is opened after the combo box is set to 1, so a stale selection cannot pass the check.
    void storedPageSizesComeBackByRange()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        Bench::setCombo(w, "cmbPageSize", "1");
        bench.saveAs(w, path("page1.mem"), kMem);
        QCOMPARE(Bench::fileContents(path("page1.mem")).mid(24, 2), QByteArray("\x01\x00", 2));
        Bench::setCombo(w, "cmbPageSize", "32");
        bench.openFile(w, path("page1.mem"), kMem);
        QCOMPARE(pageSize(w), QStringLiteral("8"));

        const std::pair<int, const char*> stored[] = {{0, "8"},   {15, "8"},   {16, "16"},   {31, "16"},
                                                      {63, "32"}, {100, "64"}, {128, "128"}, {129, "8"}};
        for (const auto& [value, shown] : stored) {
            // The fields given to `writeLargeMemFile` are device address, write time, page size
            // and data. The page size is the value under test.
            Bench::writeFile(
                path("page.mem"),
                writeLargeMemFile({0xA0, 5, static_cast<std::uint16_t>(value), std::vector<std::uint8_t>(4096, 0xFF)}));
            Bench::setCombo(w, "cmbPageSize", "1");
            bench.openFile(w, path("page.mem"), kMem);
            QCOMPARE(pageSize(w), QString::fromLatin1(shown));
        }
    }

    // Each case patches the size field at offsets 22–23, low byte first, and opens the file over a
    // window prefilled with a known pattern. `loaded` counts the bytes that replace the pattern;
    // the rest must keep it. Size 8192 in a 4 KB window raises "Data file bigger than device." and
    // still loads 4096 bytes. Size 40 loads 32, two whole 16-byte rows. Size 2048 loads exactly
    // 2048.
    void theFileSizeDecidesHowManyRowsLoad()
    {
        struct Case {
            int sizeField;
            int dataBytes;
            int loaded;  // bytes that arrive in the 4 KB window
            bool tooBig;
        };
        const Case cases[] = {
            {8192, 8192, 4096, true},  // loading goes on after the message
            {40, 40, 32, false},  // whole rows only
            {2048, 2048, 2048, false},  // the rest keep their content
        };
        for (const Case& c : cases) {
            Bench bench;
            auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
            const auto before = test::pattern(4096, 2);
            w->cells().setBytes(0, before);
            QByteArray file = writeLargeMemFile({0xA2, 7, 16, test::pattern(c.dataBytes, 8)});
            file[22] = static_cast<char>(c.sizeField & 0xFF);
            file[23] = static_cast<char>(c.sizeField >> 8);
            Bench::writeFile(path("sized.mem"), file);
            bench.openFile(w, path("sized.mem"), kMem);
            const auto now = w->cells().toBytes().bytes;
            const auto data = test::pattern(c.dataBytes, 8);
            // The first `loaded` bytes come from the file and the rest of the window keeps its
            // earlier content.
            QVERIFY(std::equal(data.begin(), data.begin() + c.loaded, now.begin()));
            QVERIFY(std::equal(before.begin() + c.loaded, before.end(), now.begin() + c.loaded));
            if (c.tooBig) {
                QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
                QCOMPARE(bench.ctx->prompter.asked[0].text, QStringLiteral("Data file bigger than device."));
                QCOMPARE(bench.ctx->prompter.asked[0].icon, QMessageBox::NoIcon);
            } else {
                QVERIFY(bench.ctx->prompter.asked.empty());
            }
            // The write time in the header, 7, is applied whatever the size field says.
            QCOMPARE(Bench::child<QSpinBox>(w, "spnWriteTime")->value(), 7);
        }
    }

    // The full file is 4122 bytes and its header claims 4096 data bytes. Each cut length, down to
    // an empty file, triggers the red "shorter than its header says" message, and the cells,
    // device address and title stay as they were.
    void aMemFileShorterThanItsHeaderSaysChangesNothing()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        const QByteArray whole = writeLargeMemFile({0xA4, 20, 32, test::pattern(4096)});
        for (int size : {0, 25, 26, 4121}) {
            Bench::writeFile(path("short.mem"), whole.left(size));
            bench.openFile(w, path("short.mem"), kMem);
            QCOMPARE(bench.panel0(),
                     QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Data File: "
                                    "shorter than its header says</FONT></B>"));
            QCOMPARE(w->cells().toBytes().bytes, std::vector<std::uint8_t>(4096, 0xFF));
            QCOMPARE(Bench::child<QComboBox>(w, "cmbDeviceAddress")->currentText(), QStringLiteral("A0"));
            QCOMPARE(w->windowTitle(), QStringLiteral("4096 Byte (32768 bit) EEPROM"));
        }
    }

    // Two 16-byte rows are set to 0xFF so the hex output can be seen to skip them. The 4096 rows,
    // less the 2 erased ones, plus the end record give 4095 CRLF lines. The last data record
    // starts at 0xFFF0.
    void hexAndBinaryImagesOfTheWholeDevice()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu64Kx8");
        auto data = test::pattern(65536, 6);
        std::fill(data.begin() + 0x4000, data.begin() + 0x4020, 0xFF);  // two erased rows
        w->cells().setBytes(0, data);
        bench.saveAs(w, path("full.hex"), kHex);
        const QByteArray hex = Bench::fileContents(path("full.hex"));
        QCOMPARE(hex.count('\n'), 4096 - 2 + 1);
        QVERIFY(hex.startsWith(":10000000"));
        QVERIFY(hex.contains("\r\n:10FFF000"));
        QVERIFY(hex.endsWith(":00000001FF\r\n"));
        bench.saveAs(w, path("full.bin"), kBin);
        QCOMPARE(Bench::fileContents(path("full.bin")).size(), 65536);

        for (const auto& [name, type] : {std::pair{"full.hex", kHex}, std::pair{"full.bin", kBin}}) {
            auto* back = bench.open<TfrmEEPROM>("mnu64Kx8");
            // Prefilling with a different pattern shows that the loaded file replaces every byte.
            back->cells().setBytes(0, test::pattern(65536, 1));
            bench.openFile(back, path(name), type);
            QVERIFY(back->cells().toBytes().bytes == data);
            QCOMPARE(back->windowTitle(), path(name));
        }
    }

    // The 4 KB window ends at 0xFFF. The record at 0xFFE carries four bytes, but only AA and BB
    // fit. The two left over are reported in maroon without a message box, and untouched cells
    // stay 0xFF.
    void hexRecordsAtTheTopOfTheDevice()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        // A record that starts inside the device and runs past its end: the bytes past it are not stored.
        Bench::writeFile(path("top.hex"), ":020010001234A8\r\n:040FFE00AABBCCDDE1\r\n:00000001FF\r\n");
        bench.openFile(w, path("top.hex"), kHex);
        QCOMPARE(w->cells().hexText(0xFFE), QStringLiteral("AA"));
        QCOMPARE(w->cells().hexText(0xFFF), QStringLiteral("BB"));
        QCOMPARE(w->cells().hexText(0x011), QStringLiteral("34"));
        QCOMPARE(w->cells().hexText(0x000), QStringLiteral("FF"));
        QVERIFY(bench.ctx->prompter.asked.empty());
        // The two bytes that did not fit are named, not dropped without a word.
        QCOMPARE(bench.panel0(), QStringLiteral("<P align=\"center\"><B><FONT color=\"clMaroon\">2 bytes beyond the "
                                                "device's last address were not loaded</FONT></B>"));

        // The first address past the device refuses the file.
        w->cells().setBytes(0, test::pattern(4096));
        // A one-byte record at 0x1000, just past the device, makes the whole file fail with a beep
        // and a red panel, leaving the pattern in place.
        Bench::writeFile(path("past.hex"), ":0110000011DE\r\n:00000001FF\r\n");
        bench.openFile(w, path("past.hex"), kHex);
        QCOMPARE(bench.panel0(),
                 QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Hex File Address</FONT></B>"));
        QCOMPARE(bench.ctx->prompter.beeps, 1);
        QCOMPARE(w->cells().toBytes().bytes, test::pattern(4096));
    }

    // For each format, a simulated 24C256 is read into a 32 KB window, saved, and loaded into a
    // second window that must match the chip. The chip is then zeroed and written from the loaded
    // window with page size 64, and the write's own verify plus a direct comparison confirm the
    // chip took the data.
    void theDeviceRoundTripsThroughEveryFormat()
    {
        for (const QString& type : {kMem, kHex, kBin}) {
            Bench bench(true);
            sim::SerialEeprom& chip = bench.place("24C256");
            chip.memory() = test::pattern(32768, 11);
            auto* w = bench.open<TfrmEEPROM>("mnu32Kx8");
            Bench::click(w, "btnRead");
            // The file name's suffix is taken from the filter text, so each format gets its usual
            // extension.
            const QString name = path("device.") + Prompter::suffixOfFileType(type);
            bench.saveAs(w, name, type);
            auto* back = bench.open<TfrmEEPROM>("mnu32Kx8");
            bench.openFile(back, name, type);
            QVERIFY(back->cells().toBytes().bytes == chip.memory());
            std::fill(chip.memory().begin(), chip.memory().end(), 0x00);
            Bench::setCombo(back, "cmbPageSize", "64");
            Bench::click(back, "btnWrite");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
            QVERIFY(chip.memory() == back->cells().toBytes().bytes);
        }
    }
};

QTEST_MAIN(LargeEeFilesTest)
#include "large_ee_files_test.moc"

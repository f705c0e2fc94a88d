/*
 * Exercises the small EEPROM window for each size menu item: the layout it builds from the size
 * table, and the bus traffic of Read/Write Byte, Read/Write All and Verify as recorded in the fake
 * adapter's transcript. It also checks the waits requested from the delay object, the status panel
 * markup, grid editing, and the fill, copy and checkerboard tools. Tests built with Bench(true)
 * run against simulated parts, either placed with place() or from the default board. The others
 * script the adapter with queueReads, answerRead, failStart and setNobodyAnswers. The write-cycle
 * wait is shared across windows through TfrmSmallEE::writeCycleMicros, so the order of clicks
 * within a test matters.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include "eeprom_fixture.h"

#include <QMenu>
#include <QMenuBar>

#include "memory/eeprom_geometry.h"
#include "memory/eeprom_setup_panel.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// Appends text to itself the given number of times; a count of zero or less gives an empty string.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The transcript of a whole-device verify read of n bytes at 0xA0 that all read back as FF.
std::string verifyRead(int n)
{
    // Every read byte but the last is shown with +, the last without it, then P. For n = 16 that
    // is 15 "[FF+] " entries and one "[FF]". n must be at least 1.
    return "S A0 00 Sr A1 " + repeat("[FF+] ", n - 1) + "[FF] P";
}

}  // namespace

class SmallEeTest : public QObject {
    Q_OBJECT

private slots:
    void eachMenuItemSetsTheWindowUpFromTheSizeTable()
    {
        // One row of the size table: menu item, caption, grid rows of 16 bytes, offered device
        // addresses, default page size, the seven range edits' texts and their typing limit in
        // digits.
        struct Expected {
            const char* item;
            const char* caption;
            int rows;
            QStringList addresses;
            const char* page;
            QStringList ranges;  // from, to, preset, start, ending, target, end target
            int digits;
        };
        const QStringList all{"A0", "A2", "A4", "A6", "A8", "AA", "AC", "AE"};
        // The ranges follow the size. To is size − 1, Ending is half the size − 1, Target is half
        // the size, and End Target is size − 1; 512 bytes gives 000, 1FF, 0FF, 100, 1FF. Digits
        // are one for 16 bytes, two up to 256 and three above.
        const Expected table[] = {
            {"mnu16Byte", "16 Byte (128 bit) EEPROM", 1, all, "1", {"0", "F", "FF", "0", "7", "8", "F"}, 1},
            {"mnu1K", "128 Byte (1024 bit) EEPROM", 8, all, "8", {"00", "7F", "FF", "00", "3F", "40", "7F"}, 2},
            {"mnu2K", "256 Byte (2048 bit) EEPROM", 16, all, "8", {"00", "FF", "FF", "00", "7F", "80", "FF"}, 2},
            {"mnu4K", "512 Byte (4096 bit) EEPROM", 32, {"A0", "A4", "A8", "AC"}, "8",
             {"000", "1FF", "FF", "000", "0FF", "100", "1FF"}, 3},
            {"mnu8K", "1024 Byte (8192 bit) EEPROM", 64, {"A0", "A8"}, "8",
             {"000", "3FF", "FF", "000", "1FF", "200", "3FF"}, 3},
            {"mnu16K", "2048 Byte (16384 bit) EEPROM", 128, {"A0"}, "8",
             {"000", "7FF", "FF", "000", "3FF", "400", "7FF"}, 3},
        };
        // One bench serves all six items, so each open adds a window to the same MDI area.
        Bench bench;
        const char* names[] = {"edtFrom", "edtTo", "edtPreset", "edtStart", "edtEnding", "edtTarget", "edtEndTarget"};
        for (const Expected& e : table) {
            TfrmSmallEE* w = bench.open(e.item);
            QCOMPARE(w->windowTitle(), QString::fromLatin1(e.caption));
            QTableView* hex = Bench::child<QTableView>(w, "stgMemory");
            QTableView* text = Bench::child<QTableView>(w, "stgText");
            QCOMPARE(hex->model()->rowCount(), e.rows);
            QCOMPARE(text->model()->rowCount(), e.rows);
            // Rows are headed by their first address ("7F0" in the 2 KB window).
            QCOMPARE(hex->model()->headerData(e.rows - 1, Qt::Vertical).toString(),
                     QStringLiteral("%1").arg((e.rows - 1) * 16, e.rows * 16 > 256 ? 3 : 2, 16, QLatin1Char('0')).toUpper());
            QCOMPARE(hex->model()->headerData(15, Qt::Horizontal).toString(), QStringLiteral("F"));
            QCOMPARE(hex->model()->index(e.rows - 1, 15).data().toString(), QStringLiteral("FF"));
            // A fresh grid is all FF, which the text grid shows as ".".
            QCOMPARE(text->model()->index(0, 0).data().toString(), QStringLiteral("."));
            QCOMPARE(Bench::child<QLineEdit>(w, "edtDeviceSize")->text(), QString::number(e.rows * 16));
            auto* address = Bench::child<QComboBox>(w, "cmbDeviceAddress");
            QStringList offered;
            for (int i = 0; i < address->count(); ++i)
                offered << address->itemText(i);
            // Larger parts offer fewer addresses: 512 bytes every second one, 1024 bytes every
            // fourth, and 2048 bytes only A0.
            QCOMPARE(offered, e.addresses);
            QCOMPARE(address->currentText(), QStringLiteral("A0"));
            QCOMPARE(Bench::child<QComboBox>(w, "cmbPageSize")->currentText(), QString::fromLatin1(e.page));
            QCOMPARE(Bench::child<QComboBox>(w, "cmbPageSize")->count(), 4);
            QCOMPARE(Bench::child<QSpinBox>(w, "spnWriteTime")->value(), 10);
            for (int i = 0; i < 7; ++i) {
                auto* edit = Bench::child<RangeLineEdit>(w, names[i]);
                QCOMPARE(edit->text(), e.ranges[i]);
                // Preset, at index 2, always takes two digits as a single byte value; the other
                // edits take as many digits as the largest address needs.
                QCOMPARE(edit->typingLimit(), i == 2 ? 2 : e.digits);
            }
            QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress1")->text(), QStringLiteral("Byte Address = 0x"));
            QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("000"));
            // Opening a window sends nothing on the bus.
            QCOMPARE(bench.ctx->adapter.transcript(), std::string());
        }
        // Every size opens a window of its own.
        QCOMPARE(bench.frame->mdiArea()->subWindowList().size(), 6);
    }

    void buttonsMenusAndHintsAreNamed()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        const std::pair<const char*, const char*> buttons[] = {
            {"btnReadOne", "Read &Byte"}, {"btnRead", "&Read All"},  {"btnWriteOne", "Write B&yte"},
            {"btnWrite", "&Write All"},   {"btnVerify", "Verify"},   {"btnFill", "Fill Buffer"},
            {"btnCopy", "Copy Block"},
        };
        // & marks the mnemonic letter in each caption.
        for (const auto& [name, caption] : buttons)
            QCOMPARE(Bench::child<QPushButton>(w, name)->text(), QString::fromUtf8(caption));
        QCOMPARE(Bench::child<QPushButton>(w, "btnVerify")->statusTip(),
                 QStringLiteral("Verify EE contents against data in grid"));
        QCOMPARE(Bench::child<QTableView>(w, "stgMemory")->statusTip(),
                 QStringLiteral("Enter a single two digit Hex number into each cell"));
        QCOMPARE(Bench::child<QTableView>(w, "stgText")->statusTip(),
                 QStringLiteral("Enter a single ASCII character into each cell"));
        QStringList file;
        for (QAction* action : w->fileMenu()->actions())
            if (!action->isSeparator())
                file << action->text();
        QCOMPARE(file, (QStringList{"Open", "Save As...", "Checkerboard", "Inverted Checkerboard", "Close",
                                    "Close All", "E&xit"}));
        // The Edit menu stands in the frame's menu bar while the window is active; its Go To does nothing here.
        QCOMPARE(w->windowMenus().size(), 1);
        QMenu* edit = w->windowMenus().first();
        QCOMPARE(edit->title(), QStringLiteral("Edit"));
        // The window's single Edit menu is placed in the frame's menu bar while the window is
        // active.
        QVERIFY(bench.frame->menuBar()->actions().contains(edit->menuAction()));
        QCOMPARE(edit->actions().size(), 1);
        QCOMPARE(edit->actions().first()->text(), QStringLiteral("Go To ..."));
        edit->actions().first()->trigger();
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
    }

    void byteAddressFollowsTheCurrentCellOfEitherGrid()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16K");
        auto* label = Bench::child<QLabel>(w, "lblWordAddress");
        // clickCell with true targets the text grid; the label shows three hex digits either way.
        Bench::clickCell(w, 0x5A3);
        QCOMPARE(label->text(), QStringLiteral("5A3"));
        Bench::clickCell(w, 0x02C, true);
        QCOMPARE(label->text(), QStringLiteral("02C"));
        // 0x12C = 18 × 16 + 12; the hex grid places it at row 19, column 13, and the text grid at
        // row 19, column 12.
        QCOMPARE(MemoryGrid::hexCellOf(0x12C).column, 13);
        QCOMPARE(MemoryGrid::hexCellOf(0x12C).row, 19);
        QCOMPARE(MemoryGrid::addressOfTextCell({19, 12}), 0x12C);
    }

    void readByteOfATwoKilobyteDeviceAddressesItsBlock()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16K");
        // In a 2048-byte part the address splits into block 0x5A3 >> 8 = 5 and word A3. The block
        // goes into the slave address, A0 + 2 × 5 = AA, with AB for the read.
        Bench::clickCell(w, 0x5A3);
        bench.ctx->adapter.queueReads({0x3C});
        Bench::click(w, "btnReadOne");
        QCOMPARE(bench.ctx->adapter.transcript(), "S AA A3 Sr AB [3C] P");
        QCOMPARE(w->cells().hexText(0x5A3), QStringLiteral("3C"));
        QCOMPARE(w->cells().charText(0x5A3), QStringLiteral("<"));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        // The busy cursor is removed once the transfer ends.
        QVERIFY(!QApplication::overrideCursor());
    }

    void writeByteSendsTheCellOfTheByteAddressWithoutAWait()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu4K");
        w->cells().editHexText(0x1F0, "5A");
        Bench::clickCell(w, 0x1F0);
        Bench::click(w, "btnWriteOne");
        // 0x1F0 lies in block 1, giving slave A2 and word F0; a single-byte write requests no
        // wait.
        QCOMPARE(bench.ctx->adapter.transcript(), "S A2 F0 5A P");
        QVERIFY(bench.ctx->delay.requests.empty());
    }

    void writeAllOfSixteenBytesWithPageOneSendsSixteenTransactionsAndVerifies()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        QCOMPARE(Bench::child<QComboBox>(w, "cmbPageSize")->currentText(), QStringLiteral("1"));
        Bench::click(w, "btnWrite");
        std::string pages;
        for (int a = 0; a < 16; ++a)
            pages += QStringLiteral("S A0 %1 FF P ").arg(a, 2, 16, QLatin1Char('0')).toUpper().toStdString();
        // Page size 1 sends one transaction per byte, word addresses 00 to 0F, followed by the
        // verify read of all 16 bytes.
        QCOMPARE(bench.ctx->adapter.transcript(), pages + verifyRead(16));
        // A wait after every page, then one before the verify reads.
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>(17, 10000));
        // The first panel update is the bare Writing text, dots are appended as pages go out, and
        // the verify message comes before the final green result.
        QCOMPARE(bench.panels.first(),
                 QStringLiteral("<P align=\"left\"><B><FONT color=\"clRed\">  Writing</FONT></B>"));
        QVERIFY(bench.panels.contains(QStringLiteral("<P align=\"left\"><B><FONT color=\"clRed\">  Writing .</FONT></B>")));
        QVERIFY(bench.panels.contains(
            QStringLiteral("<P align=\"left\"><B><FONT color=\"clRed\">Verifying...please wait</FONT></B>")));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
        // The 10 ms from the spin box is stored program-wide in microseconds.
        QCOMPARE(TfrmSmallEE::writeCycleMicros(), 10000);
    }

    void aPageLargerThanTheDeviceGoesStraightToVerify()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        Bench::setCombo(w, "cmbPageSize", "32");
        Bench::child<QSpinBox>(w, "spnWriteTime")->setValue(20);
        Bench::click(w, "btnWrite");
        // With page 32 on a 16-byte part no page is written. Only the 20 ms wait and the verify
        // read remain, and the verify passes because the adapter answers FF.
        QCOMPARE(bench.ctx->adapter.transcript(), verifyRead(16));
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>{20000});
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
    }

    void theVerifyButtonWaitsTheProgramWideWriteCycle()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        Bench::click(w, "btnVerify");
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>{50000});  // before any Write All
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Verification Successful"));
        // Another window's Write All sets the wait for this one too.
        TfrmSmallEE* other = bench.open("mnu1K");
        Bench::child<QSpinBox>(other, "spnWriteTime")->setValue(7);
        Bench::setCombo(other, "cmbPageSize", "32");
        // Write All in the 128-byte window stores its 7 ms as the program-wide wait, which the
        // first window's verify then uses.
        Bench::click(other, "btnWrite");
        bench.ctx->delay.requests.clear();
        w->btnVerifyClick();
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>{7000});
    }

    void blocksOfATwoKilobyteDeviceAreWrittenWithTheirOwnAddressAndProgress()
    {
        Bench bench(true);
        sim::SerialEeprom& chip = bench.place("24C16");
        TfrmSmallEE* w = bench.open("mnu16K");
        Bench::setCombo(w, "cmbPageSize", "16");
        const auto data = test::pattern(2048);
        w->cells().setBytes(0, data);
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
        // 2048 bytes at page 16 make 128 page writes, 16 for each 256-byte block.
        QCOMPARE(chip.memory(), data);
        // Page heads: block b at A0 + 2b, word addresses from 00 in every block.
        std::vector<std::string> heads;
        const auto& events = bench.ctx->adapter.events();
        // A head is START, slave and word address. Reads are skipped because their third event is
        // the repeated START, but the verify's opening address write also matches, giving 129
        // heads.
        for (std::size_t i = 0; i + 2 < events.size(); ++i)
            if (events[i] == "S" && events[i + 2] != "Sr")
                heads.push_back(events[i + 1] + " " + events[i + 2]);
        QCOMPARE(heads.size(), std::size_t(128 + 1));  // and the verify's START, A0, 00
        for (int block = 0; block < 8; ++block) {
            const QString slave = QString::number(0xA0 + 2 * block, 16).toUpper();
            QCOMPARE(QString::fromStdString(heads[static_cast<std::size_t>(block * 16)]), slave + " 00");
            QCOMPARE(QString::fromStdString(heads[static_cast<std::size_t>(block * 16 + 15)]), slave + " F0");
        }
        // One dot per 16 bytes, starting again with each block.
        const QString prefix = QStringLiteral("<P align=\"left\"><B><FONT color=\"clRed\">  Writing");
        // panels[0] is the bare Writing text and panels[1] to [16] add one dot per page of block
        // 0, so panels[16] has 16 dots. panels[17] is the first page of block 1, back to a single
        // dot.
        QCOMPARE(bench.panels[16], prefix + QString(" .").repeated(16) + "</FONT></B>");
        QCOMPARE(bench.panels[17], prefix + " .</FONT></B>");
    }

    void aDeviceThatDoesNotAnswerEndsWithCodeOneAndNoVerify()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        bench.ctx->adapter.setNobodyAnswers(true);
        Bench::click(w, "btnWrite");
        // The * marks an address byte nobody acknowledged. Write All stops there and sends P.
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0* P");
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Address not acknowledged"));
        QVERIFY(!bench.panels.join("").contains("Verifying"));
        QVERIFY(bench.ctx->delay.requests.empty());
        // The failure ends with red status, no verify, no waits and one beep.
        QCOMPARE(bench.ctx->prompter.beeps, 1);
    }

    void tooShortAWriteTimeFailsVisiblyOnTheSimulatedPart()
    {
        Bench bench(true);
        sim::SerialEeprom& chip = bench.place("24C02");
        TfrmSmallEE* w = bench.open("mnu2K");
        // With the default page 8, the first page, bytes 0 to 7, is written. The next page's
        // address is not acknowledged, as the transcript's end shows, so byte 7 matches the
        // pattern and byte 8 stays FF.
        Bench::child<QSpinBox>(w, "spnWriteTime")->setValue(1);  // the part needs 5 ms
        w->cells().setBytes(0, test::pattern(256));
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Address not acknowledged"));
        QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).endsWith("P S A0* P"));
        QCOMPARE(chip.memory()[7], test::pattern(8)[7]);
        QCOMPARE(chip.memory()[8], 0xFF);
    }

    // On the default board each EEPROM window finds the part of its size at
    // its address, and the 256-byte part comes back with its contents when its
    // window is used again.
    void eachWindowFindsThePartOfItsSizeOnTheDefaultBoard()
    {
        // No place() here: the default board supplies both the 256-byte and the 2048-byte part.
        Bench bench(true);
        TfrmSmallEE* small = bench.open("mnu2K");
        small->cells().setBytes(0, test::pattern(256, 3));
        Bench::click(small, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));

        TfrmSmallEE* big = bench.open("mnu16K");
        const auto data = test::pattern(2048, 7);
        big->cells().setBytes(0, data);
        Bench::setCombo(big, "cmbPageSize", "16");
        Bench::click(big, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
        big->cells().setBytes(0, std::vector<std::uint8_t>(2048, 0));
        Bench::click(big, "btnRead");
        QCOMPARE(big->cells().toBytes().bytes, data);

        // Switching back to the first window reads the 256-byte part, which still holds what that
        // window wrote, so the big window's writes did not reach it.
        bench.frame->mdiArea()->setActiveSubWindow(small->subWindow());
        small->cells().setBytes(0, std::vector<std::uint8_t>(256, 0));
        Bench::click(small, "btnRead");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        QCOMPARE(small->cells().toBytes().bytes, test::pattern(256, 3));
    }

    void writeAllAndVerifyAgainstEverySimulatedSize()
    {
        struct Part {
            const char* item;
            const char* model;
            const char* page;
        };
        // Each model is paired with the page size used for it here: 1 for 24C00, 8 for 24C01 and
        // 24C02, and 16 for the larger parts.
        for (const Part& part : {Part{"mnu16Byte", "24C00", "1"}, Part{"mnu1K", "24C01", "8"}, Part{"mnu2K", "24C02", "8"},
                                 Part{"mnu4K", "24C04", "16"}, Part{"mnu8K", "24C08", "16"},
                                 Part{"mnu16K", "24C16", "16"}}) {
            Bench bench(true);
            sim::SerialEeprom& chip = bench.place(part.model);
            TfrmSmallEE* w = bench.open(part.item);
            Bench::setCombo(w, "cmbPageSize", part.page);
            const int size = w->cells().size();
            const auto data = test::pattern(size, size);
            w->cells().setBytes(0, data);
            Bench::click(w, "btnWrite");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
            QCOMPARE(chip.memory(), data);
            // A fresh window reads it all back.
            TfrmSmallEE* reader = bench.open(part.item);
            Bench::click(reader, "btnRead");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
            QCOMPARE(reader->cells().toBytes().bytes, data);
        }
    }

    void aPageSizeLargerThanThePartsCorruptsAndVerifyFindsIt()
    {
        Bench bench(true);
        bench.place("24C02");  // 8-byte pages
        TfrmSmallEE* w = bench.open("mnu2K");
        Bench::setCombo(w, "cmbPageSize", "16");
        w->cells().setBytes(0, test::pattern(256));
        // Pages of 16 on a part with 8-byte pages leave its memory different from the grid. The
        // verify reports the first mismatch, at address 0x00, in a single box.
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Verify Error"));
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QVERIFY(bench.ctx->prompter.asked[0].text.startsWith("Device failed Verify at Address 0x00\n"));
    }

    void verifyComparesTextsAndShowsTheFirstMismatch()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        // The cell holds the one-digit text "5" and the device answers 0x05 at that address.
        // Verify compares texts, so "5" against "05" is a mismatch, shown as read 0x05 and correct
        // 0x5.
        w->cells().editHexText(3, "5");
        std::vector<std::uint8_t> device(16, 0xFF);
        device[3] = 0x05;
        bench.ctx->adapter.queueReads(device);
        Bench::click(w, "btnVerify");
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].icon, QMessageBox::Critical);
        QCOMPARE(bench.ctx->prompter.asked[0].text,
                 QStringLiteral("Device failed Verify at Address 0x03\nRead value=0x05\nCorrect value=0x5"));
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Verify Error"));
        // The hex grid is enabled again after a failed verify.
        QVERIFY(w->grid()->hexView()->isEnabled());
    }

    void aVerifyWhoseReadFailsReportsTheBusCodeWithoutComparing()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        bench.ctx->adapter.failStart(1, Status::SdaStuckLow);  // the repeated START
        Bench::click(w, "btnVerify");
        // The failure code 08 appears after the repeated START and is followed by P. There is no
        // compare, no message box and no Verify status.
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 00 Sr(08) P");
        QVERIFY(bench.ctx->prompter.asked.empty());
        QVERIFY(!bench.panel0().contains("Verify"));
        bench.ctx->adapter.reset();
        bench.ctx->adapter.answerRead(4, 0xFF, 0x80);  // an early NACK status: acknowledge fault
        Bench::click(w, "btnVerify");
        // The answered status gives this red text, and again no compare box appears.
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Read acknowledge corrupted"));
        QVERIFY(bench.ctx->prompter.asked.empty());
    }

    void readAllChangesTheGridOnlyWhenItCompletes()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu1K");
        // The adapter answers read 10 with status 0x80, which fails the Read All partway.
        bench.ctx->adapter.queueReads(test::pattern(128));
        bench.ctx->adapter.answerRead(10, 0x00, 0x80);
        Bench::click(w, "btnRead");
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Read acknowledge corrupted"));
        // Cell 0 is still FF although the queued data would change it; the grid is written only
        // after a complete read.
        QCOMPARE(w->cells().hexText(0), QStringLiteral("FF"));
        QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).startsWith("S A0 00 Sr A1 "));
        // The transfer still ends with P after the failure.
        QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).endsWith(" P"));
    }

    void aCellThatIsNoNumberStopsTheTransferBeforeItSendsAndTheWindowStaysUsable()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        // Two spaces in a hex cell are no number; the conversion is checked before any bytes are
        // sent.
        w->cells().editHexText(0x42, "  ");
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].text, QStringLiteral("'  ' is not a valid integer value"));
        // No busy cursor is left behind and no Writing status is shown.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!bench.panel0().contains("Writing"));
        Bench::clickCell(w, 0x42);
        Bench::click(w, "btnWriteOne");
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
        // Write Byte on the same cell fails the same way and adds a second box.
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(2));
        // The buttons work again at once.
        w->cells().editHexText(0x42, "42");
        Bench::click(w, "btnWriteOne");
        // The transfer lock is released after the errors, so the next Write Byte goes out at once.
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 42 42 P");
    }

    void clicksDuringATransferAreDropped()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16Byte");
        int clicked = 0;
        bench.ctx->adapter.onEvent = [&](const std::string& event) {
            if (event == "P" && clicked++ == 0)
                w->btnReadClick();  // arrives while Write Byte runs
        };
        Bench::click(w, "btnWriteOne");
        bench.ctx->adapter.onEvent = nullptr;
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 00 FF P");
    }

    void typingInEitherGridChangesBoth()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        QTableView* text = w->grid()->textView();
        Bench::clickCell(w, 0x21, true);
        // A character typed in the text grid sets the hex cell to its code: 'A' gives 41.
        QTest::keyClicks(text, "A");
        QCOMPARE(w->cells().hexText(0x21), QStringLiteral("41"));
        QCOMPARE(w->cells().charText(0x21), QStringLiteral("A"));
        QTest::keyClicks(text, "z");  // the hex key filter is off in the character grid
        QCOMPARE(w->cells().hexText(0x21), QStringLiteral("7A"));
        QTest::keyClick(text, Qt::Key_Space);
        QCOMPARE(w->cells().hexText(0x21), QStringLiteral("20"));
        // Space stores 20; Backspace leaves the cell as it was.
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(w->cells().hexText(0x21), QStringLiteral("20"));

        QTableView* hex = w->grid()->hexView();
        Bench::clickCell(w, 0x30);
        QTest::keyClicks(hex, "4");
        // One hex digit is held as "4 " with a trailing space while the editor is open. The
        // character grid keeps its old "." until a second digit completes the byte.
        QCOMPARE(w->cells().hexText(0x30), QStringLiteral("4 "));
        QCOMPARE(w->cells().charText(0x30), QStringLiteral("."));  // one digit: unchanged
        QVERIFY(Bench::cellEditor(w));
        QTest::keyClicks(Bench::cellEditor(w), "1");
        QCOMPARE(w->cells().hexText(0x30), QStringLiteral("41"));
        QCOMPARE(w->cells().charText(0x30), QStringLiteral("A"));
        // Keys that are not hex digits do not reach a hex cell.
        QTest::keyClick(hex, Qt::Key_Escape);
        Bench::clickCell(w, 0x31);
        // G is not a hex digit, so the cell stays FF.
        QTest::keyClicks(hex, "G");
        QCOMPARE(w->cells().hexText(0x31), QStringLiteral("FF"));
    }

    void tabTidiesTheCellItLeaves()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        QTableView* hex = w->grid()->hexView();
        Bench::clickCell(w, 0x10);
        QTest::keyClicks(hex, "5");
        QVERIFY(Bench::cellEditor(w));
        QTest::keyClick(Bench::cellEditor(w), Qt::Key_Tab);
        // Tab completes a one-digit cell to two digits, "5" becoming "05". It then moves to the
        // next address, and the label follows.
        QCOMPARE(w->cells().hexText(0x10), QStringLiteral("05"));
        QCOMPARE(hex->currentIndex(), w->grid()->hexModel()->indexOf(0x11));
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("011"));
        // An empty cell stays empty in this window.
        w->cells().editHexText(0x11, "");
        QTest::keyClick(hex, Qt::Key_Tab);
        // An empty cell is not completed on Tab.
        QCOMPARE(w->cells().hexText(0x11), QString());
    }

    void eachWindowSwitchesOnlyItsOwnKeyFilterOff()
    {
        Bench bench;
        TfrmSmallEE* first = bench.open("mnu2K");
        TfrmSmallEE* second = bench.open("mnu2K");
        Bench::clickCell(first, 0, true);
        // The first window's text grid accepts G because its key filter is off there.
        QTest::keyClicks(first->grid()->textView(), "G");
        QCOMPARE(first->cells().hexText(0), QStringLiteral("47"));
        auto* preset = Bench::child<QLineEdit>(second, "edtPreset");
        bench.frame->mdiArea()->setActiveSubWindow(bench.frame->mdiArea()->subWindowList().last());
        preset->setFocus();
        preset->clear();
        // The second window's preset edit still filters keys: G is dropped and A is kept.
        QTest::keyClicks(preset, "GA");
        QCOMPARE(preset->text(), QStringLiteral("A"));
    }

    void theGridsScrollTogether()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu16K");
        // Setting either grid's vertical scroll bar moves the other to the same value.
        w->grid()->hexView()->verticalScrollBar()->setValue(40);
        QCOMPARE(w->grid()->textView()->verticalScrollBar()->value(), 40);
        w->grid()->textView()->verticalScrollBar()->setValue(7);
        QCOMPARE(w->grid()->hexView()->verticalScrollBar()->value(), 7);
    }

    void fillChecksItsRangeAndFillsBothGrids()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        auto* from = Bench::child<QLineEdit>(w, "edtFrom");
        auto* to = Bench::child<QLineEdit>(w, "edtTo");
        auto* preset = Bench::child<QLineEdit>(w, "edtPreset");
        from->setText("10");
        to->setText("12");
        preset->setText("41");
        // Fills 0x10 to 0x12 inclusive, updating both grids; 0x13 keeps FF.
        Bench::click(w, "btnFill");
        QCOMPARE(w->cells().hexText(0x12), QStringLiteral("41"));
        QCOMPARE(w->cells().charText(0x12), QStringLiteral("A"));
        QCOMPARE(w->cells().hexText(0x13), QStringLiteral("FF"));

        // To 5 is below From 10, so a warning box appears.
        to->setText("5");
        Bench::click(w, "btnFill");
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("The \"From Address\"\nmust be less than\n\"To Address\""));
        QCOMPARE(bench.ctx->prompter.asked.back().icon, QMessageBox::Warning);

        TfrmSmallEE* big = bench.open("mnu4K");
        // 2AB is past the 512-byte end. The box names 512 (0x1FF), and To is set to 1FF.
        Bench::child<QLineEdit>(big, "edtTo")->setText("2AB");
        Bench::click(big, "btnFill");
        QCOMPARE(bench.ctx->prompter.asked.back().text, QStringLiteral("The \"To hex address\" must be less than\n512  (0x1FF)"));
        QCOMPARE(Bench::child<QLineEdit>(big, "edtTo")->text(), QStringLiteral("1FF"));
        QCOMPARE(big->cells().hexText(0x1FF), QStringLiteral("FF"));
        QCOMPARE(big->cells().toBytes().bytes, std::vector<std::uint8_t>(512, 0xFF));
    }

    void leavingTheFillValueCompletesIt()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu2K");
        auto* preset = Bench::child<QLineEdit>(w, "edtPreset");
        // On losing focus, an empty preset becomes FF and one digit is zero-padded, so 7 becomes
        // 07; two digits stay as typed.
        for (const auto& [typed, after] : {std::pair{"", "FF"}, std::pair{"7", "07"}, std::pair{"3C", "3C"}}) {
            preset->setText(QString::fromLatin1(typed));
            preset->setFocus();
            Bench::child<QLineEdit>(w, "edtFrom")->setFocus();
            QCOMPARE(preset->text(), QString::fromLatin1(after));
        }
    }

    void copyBlockTakesTheSourceFirstInBothDirections()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu4K");
        const auto data = test::pattern(512);
        w->cells().setBytes(0, data);
        Bench::child<QLineEdit>(w, "edtStart")->setText("000");
        Bench::child<QLineEdit>(w, "edtEnding")->setText("0FF");
        Bench::child<QLineEdit>(w, "edtTarget")->setText("080");
        // End Target follows Target: 080 + (0FF − 000) = 17F.
        QCOMPARE(Bench::child<QLineEdit>(w, "edtEndTarget")->text(), QStringLiteral("17F"));
        Bench::click(w, "btnCopy");
        auto bytes = w->cells().toBytes().bytes;
        // The whole source is taken before writing. Overlapping 000–0FF onto 080 puts the original
        // 256 bytes at 080, not a repeat of the first 128.
        QVERIFY(std::equal(data.begin(), data.begin() + 256, bytes.begin() + 0x80));
        QVERIFY(std::equal(data.begin(), data.begin() + 0x80, bytes.begin()));

        w->cells().setBytes(0, data);
        Bench::child<QLineEdit>(w, "edtStart")->setText("080");
        Bench::child<QLineEdit>(w, "edtEnding")->setText("17F");
        Bench::child<QLineEdit>(w, "edtTarget")->setText("000");
        Bench::click(w, "btnCopy");
        bytes = w->cells().toBytes().bytes;
        // In the other direction, 080–17F onto 000 puts the original 080 to 17F at 000, and bytes
        // from 100 on are unchanged.
        QVERIFY(std::equal(data.begin() + 0x80, data.begin() + 0x180, bytes.begin()));
        QVERIFY(std::equal(data.begin() + 0x100, data.end(), bytes.begin() + 0x100));
        QVERIFY(bench.ctx->prompter.asked.empty());
    }

    void copyBlockRefusesBadRanges()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu4K");
        Bench::child<QLineEdit>(w, "edtStart")->setText("100");
        Bench::child<QLineEdit>(w, "edtEnding")->setText("0FF");
        Bench::click(w, "btnCopy");
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("Copy From \"Starting Address\" must be less than Copy From \"Ending Address\""));
        Bench::child<QLineEdit>(w, "edtStart")->setText("000");
        Bench::child<QLineEdit>(w, "edtTarget")->setText("180");
        // 180 + 0FF = 27F is past 1FF, so the copy is refused with the second box and the grid
        // stays erased.
        QCOMPARE(Bench::child<QLineEdit>(w, "edtEndTarget")->text(), QStringLiteral("27F"));
        Bench::click(w, "btnCopy");
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("Copied block extends beyond the maximum EEPROM address.\nEnding address must be less "
                                "than 0x1FF"));
        QCOMPARE(w->cells().toBytes().bytes, std::vector<std::uint8_t>(512, 0xFF));
        // One byte (start = end) is a range.
        w->cells().setByte(5, 0x33);
        Bench::child<QLineEdit>(w, "edtStart")->setText("005");
        Bench::child<QLineEdit>(w, "edtEnding")->setText("005");
        Bench::child<QLineEdit>(w, "edtTarget")->setText("1FF");
        // 005–005 copies one byte to 1FF, the last address.
        Bench::click(w, "btnCopy");
        QCOMPARE(w->cells().hexText(0x1FF), QStringLiteral("33"));
    }

    void theCopyRangeIsKeptInsideTheDevice()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu4K");
        auto* target = Bench::child<QLineEdit>(w, "edtTarget");
        auto* endTarget = Bench::child<QLineEdit>(w, "edtEndTarget");
        target->clear();
        // With an empty target the end target is 0 + 0FF = 0FF.
        QCOMPARE(endTarget->text(), QStringLiteral("0FF"));  // an empty target counts as 0
        target->setFocus();
        // Typing 3FF exceeds 1FF: one box appears, the target becomes 1FF, and the end target
        // becomes 1FF + 0FF = 2FE.
        QTest::keyClicks(target, "3FF");
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].text, QStringLiteral("Maximum address = 1FF"));
        QCOMPARE(target->text(), QStringLiteral("1FF"));
        QCOMPARE(endTarget->text(), QStringLiteral("2FE"));
        auto* start = Bench::child<QLineEdit>(w, "edtStart");
        start->setText("2AA");
        // A start past the maximum address is replaced by 0.
        QCOMPARE(start->text(), QStringLiteral("0"));

        // Leaving the end below the start puts it just above the start.
        start->setText("050");
        auto* ending = Bench::child<QLineEdit>(w, "edtEnding");
        ending->setFocus();
        ending->setText("10");
        // Leaving the ending at 10, below start 050, raises a box and sets the ending to start + 1
        // = 051. End Target becomes 1FF + (051 − 050) = 200.
        start->setFocus();
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("End of Block must be greater than beginning of block"));
        QCOMPARE(ending->text(), QStringLiteral("051"));
        QCOMPARE(endTarget->text(), QStringLiteral("200"));
        // Leaving the start or the target writes three digits.
        start->setText("5");
        target->setFocus();
        QCOMPARE(start->text(), QStringLiteral("005"));
    }

    void checkerboardsFromTheFileMenu()
    {
        Bench bench;
        TfrmSmallEE* w = bench.open("mnu1K");
        w->fileMenu()->findChild<QAction*>("mnuCheckerboard")->trigger();
        // The checkerboard puts 55 in even rows and AA in odd rows, checked at column 9; 0x55
        // shows as U. The inverted board swaps them, and neither sends anything on the bus.
        for (int row = 0; row < 8; ++row)
            QCOMPARE(w->cells().hexText(row * 16 + 9), row % 2 ? QStringLiteral("AA") : QStringLiteral("55"));
        QCOMPARE(w->cells().charText(0), QStringLiteral("U"));
        w->fileMenu()->findChild<QAction*>("mnuInvCheckerboard")->trigger();
        QCOMPARE(w->cells().hexText(0), QStringLiteral("AA"));
        QCOMPARE(w->cells().hexText(16), QStringLiteral("55"));
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
    }
};

QTEST_MAIN(SmallEeTest)
#include "small_ee_test.moc"

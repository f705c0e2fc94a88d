/*
 * Exercises the large EEPROM window at each size from 4 KB to 64 KB. It checks the setup each menu
 * item gives, the window's menus and address label, and the bus traffic of its read, write, verify
 * and single-byte buttons. The traffic is read from the bench adapter's transcript, which writes S
 * for start, Sr for repeated start, bytes in hex, read bytes in brackets, * on a refused byte and
 * P for stop. Delay requests record the write-cycle waits, and `panels` keeps every status text
 * shown in order. Later tests cover the fill and copy range edits, cell tidying on Tab, and Close
 * All across windows that may refuse to close.
 */
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "eeprom_fixture.h"
#include "memory/eeprom_geometry.h"
#include "memory/eeprom_setup_panel.h"
#include "memory/goto_dialog.h"
#include "support/frame_rig.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// Two uppercase hex digits, zero-padded, as the transcript writes a byte: 10 becomes "0A".
std::string hex2(int byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper().toStdString();
}

// The whole-device read from word address 0x0000 that Verify makes, of bytes that all read back as they are given.
std::string sequentialRead(const std::vector<std::uint8_t>& bytes)
{
    // The device address A0, the word address 00 00, then a repeated start with A1 to read. Every
    // byte but the last is written with a trailing "+"; the last has none.
    std::string out = "S A0 00 00 Sr A1 ";
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        out += "[" + hex2(bytes[i]) + "+] ";
    return out + "[" + hex2(bytes.back()) + "] P";
}

// Status markup for in-progress texts: left-aligned maroon, unlike the centred markup of
// `Bench::markup`.
QString maroon(const QString& text)
{
    return QStringLiteral("<P align=\"left\"><B><FONT color=\"clMaroon\">%1</FONT></B>").arg(text);
}

// A window that asks before it closes, as a window holding unsaved data does:
// Yes and No let it close, Cancel keeps it.
class AskingWindow : public DeviceWindow {
public:
    explicit AskingWindow(AppContext& context) : DeviceWindow(context) { setWindowTitle(QStringLiteral("Asking")); }
    // Only Cancel keeps the window open; Yes and No both let it close. The prompter's queued
    // answers decide which.
    bool canClose() override
    {
        return context().prompter->ask(this, QMessageBox::Question, windowTitle(), QStringLiteral("Save Data?"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            != QMessageBox::Cancel;
    }
};

}  // namespace

class LargeEeTest : public QObject {
    Q_OBJECT

private slots:
    // For each size the table gives the caption, row count (size / 16), the seven range edits with
    // their typing limits, and the initial address label. The fill range defaults to the whole
    // device with FF, and the copy range to moving the lower half onto the upper half.
    void eachMenuItemSetsTheWindowUpFromTheSizeTable()
    {
        struct Expected {
            const char* item;
            const char* caption;
            int rows;
            QStringList ranges;  // fill from, to, with, copy start, end, target start, end
            QList<int> limits;
            const char* byteAddress;
        };
        const Expected table[] = {
            {"mnu4Kx8",
             "4096 Byte (32768 bit) EEPROM",
             256,
             {"0", "FFF", "FF", "000", "7FF", "800", "FFF"},
             {3, 3, 2, 3, 4, 3, 3},
             "000"},
            {"mnu8Kx8",
             "8192 Byte (64K bit) EEPROM",
             512,
             {"0", "1FFF", "FF", "0000", "FFF", "1000", "1FFF"},
             {4, 4, 2, 4, 4, 4, 4},
             "0000"},
            {"mnu16Kx8",
             "16384 Byte (128K bit) EEPROM",
             1024,
             {"0", "3FFF", "FF", "0000", "1FFF", "2000", "3FFF"},
             {4, 4, 2, 4, 4, 4, 4},
             "000"},
            {"mnu32Kx8",
             "32768 Byte (256K bit) EEPROM",
             2048,
             {"0", "7FFF", "FF", "0000", "3FFF", "4000", "7FFF"},
             {4, 4, 2, 4, 4, 4, 4},
             "000"},
            {"mnu64Kx8",
             "65536 Byte (512K bit) EEPROM",
             4096,
             {"0", "FFFF", "FF", "0000", "7FFF", "8000", "FFFF"},
             {4, 4, 2, 4, 4, 4, 4},
             "000"},
        };
        const char* names[] = {"edtFillFrom", "edtFillTo",      "edtFillWith", "edtCopyStart",
                               "edtCopyEnd",  "edtTargetStart", "edtTargetEnd"};
        Bench bench;
        for (const Expected& e : table) {
            // The windows are all opened on one bench and stay open, which is why five sub-windows
            // remain at the end.
            auto* w = bench.open<TfrmEEPROM>(e.item);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString::fromLatin1(e.caption));
            QTableView* hex = Bench::child<QTableView>(w, "stgMemory");
            QCOMPARE(hex->model()->rowCount(), e.rows);
            QCOMPARE(Bench::child<QTableView>(w, "stgText")->model()->rowCount(), e.rows);
            // Rows are headed by their first address ("FFF0" in the 64 KB window).
            QCOMPARE(hex->model()->headerData(e.rows - 1, Qt::Vertical).toString(),
                     QStringLiteral("%1").arg((e.rows - 1) * 16, e.rows * 16 > 4096 ? 4 : 3, 16, QLatin1Char('0')).toUpper());
            // The vertical header must be at least as wide as its longest label, the last row's
            // address.
            QVERIFY(hex->verticalHeader()->width() >= QFontMetrics(hex->verticalHeader()->font()).horizontalAdvance(
                        hex->model()->headerData(e.rows - 1, Qt::Vertical).toString()));
            QCOMPARE(hex->model()->index(e.rows - 1, 15).data().toString(), QStringLiteral("FF"));
            QCOMPARE(Bench::child<QLineEdit>(w, "edtDeviceSize")->text(), QString::number(e.rows * 16));
            auto* address = Bench::child<QComboBox>(w, "cmbDeviceAddress");
            QCOMPARE(address->count(), 8);
            QCOMPARE(address->itemText(7), QStringLiteral("AE"));
            QCOMPARE(address->currentText(), QStringLiteral("A0"));
            auto* page = Bench::child<QComboBox>(w, "cmbPageSize");
            QCOMPARE(page->count(), 6);
            QCOMPARE(page->itemText(5), QStringLiteral("128"));
            QCOMPARE(page->currentText(), QStringLiteral("8"));
            QCOMPARE(Bench::child<QSpinBox>(w, "spnWriteTime")->value(), 5);
            for (int i = 0; i < 7; ++i) {
                auto* edit = Bench::child<RangeLineEdit>(w, names[i]);
                QCOMPARE(edit->text(), e.ranges[i]);
                QCOMPARE(edit->typingLimit(), e.limits[i]);
            }
            QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QString::fromLatin1(e.byteAddress));
        }
        // Setting up windows puts nothing on the bus.
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
        QCOMPARE(bench.frame->mdiArea()->subWindowList().size(), 5);
    }

    // The File menu lists its actions without separators. The Edit menu is the window's only menu
    // of its own and is added to the frame's menu bar.
    void menusAndByteAddressTexts()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu16Kx8");
        QStringList file;
        for (QAction* action : w->fileMenu()->actions())
            if (!action->isSeparator())
                file << action->text();
        QCOMPARE(file, (QStringList{"Open", "Save As...", "Close", "Close All", "E&xit"}));
        QCOMPARE(w->windowMenus(), QList<QMenu*>{w->editMenu()});
        QVERIFY(bench.frame->menuBar()->actions().contains(w->editMenu()->menuAction()));
        QStringList edit;
        for (QAction* action : w->editMenu()->actions())
            edit << action->text();
        QCOMPARE(edit,
                 (QStringList{"Go To Byte ...", "Fill with Checkerboard Pattern",
                              "Fill with Inverted Checkerboard Pattern"}));
        w->editMenu()->findChild<QAction*>("mnuInvCheckerboard")->trigger();
        // The inverted checkerboard gives the last cell of row 0x3FE the value AA and the last
        // cell of row 0x3FF the value 55, whose character cell shows "U".
        QCOMPARE(w->cells().hexText(0x3FEF), QStringLiteral("AA"));
        QCOMPARE(w->cells().hexText(0x3FFF), QStringLiteral("55"));
        QCOMPARE(w->cells().charText(0x3FFF), QStringLiteral("U"));

        // Four digits from either grid.
        auto* label = Bench::child<QLabel>(w, "lblWordAddress");
        // The extra argument clicks the character grid; the label gives four digits from either
        // grid.
        Bench::clickCell(w, 0x2C, true);
        QCOMPARE(label->text(), QStringLiteral("002C"));
        Bench::clickCell(w, 0x3A7F);
        QCOMPARE(label->text(), QStringLiteral("3A7F"));
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
    }

    // A single-byte read sends the high and then the low word-address byte before the repeated
    // start, and stores the byte it reads in both grids.
    void readByteSendsBothWordAddressBytes()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu8Kx8");
        Bench::clickCell(w, 0x1A5F);
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("1A5F"));
        bench.ctx->adapter.queueReads({0x3C});
        Bench::click(w, "btnReadOne");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 1A 5F Sr A1 [3C] P");
        QCOMPARE(w->cells().hexText(0x1A5F), QStringLiteral("3C"));
        QCOMPARE(w->cells().charText(0x1A5F), QStringLiteral("<"));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        QVERIFY(!QApplication::overrideCursor());

        // A failed read leaves the cell alone.
        bench.ctx->adapter.reset();
        // Refusals count bytes from 0, so byte 1 is the high address byte 1A. The read stops there
        // with a STOP and the cell keeps 3C.
        bench.ctx->adapter.refuseByte(1);
        Bench::click(w, "btnReadOne");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 1A* P");
        QCOMPARE(w->cells().hexText(0x1A5F), QStringLiteral("3C"));
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Data not acknowledged"));
    }

    // A single-byte write sends the address bytes and the cell value, with no write-cycle wait
    // afterwards. The device address combo box sets the start byte of later writes, as AE shows.
    void writeByteSendsTheCellAtItsTwoByteAddressWithoutAWait()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu64Kx8");
        w->cells().editHexText(0xFF80, "5A");
        Bench::clickCell(w, 0xFF80);
        Bench::click(w, "btnWriteOne");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 FF 80 5A P");
        QVERIFY(bench.ctx->delay.requests.empty());
        Bench::setCombo(w, "cmbDeviceAddress", "AE");
        Bench::click(w, "btnWriteOne");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 FF 80 5A P S AE FF 80 5A P");
    }

    // 4096 bytes in 128-byte pages make 32 pages. Page p starts at p * 128, so page 3's address
    // bytes are "01 80". The delay hook records how many " ." the panel holds at each wait. A dot
    // is added before every even-numbered page's wait, giving 1, 1, 2, 2, … 16. Panel 16 is the
    // last dotted text before "Verifying".
    void writeAllOfFourKilobytesWithPage128WritesThirtyTwoPagesWithADotEverySecondPage()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        Bench::setCombo(w, "cmbPageSize", "128");
        const auto data = test::pattern(4096);
        w->cells().setBytes(0, data);
        bench.ctx->adapter.queueReads(data);  // what the verify reads back
        std::vector<int> dotsAtWait;  // the dots panel 0 showed at each write-cycle wait
        bench.ctx->delay.onDelay = [&](std::int32_t) {
            dotsAtWait.push_back(static_cast<int>(bench.panel0().count(" .")));
        };
        Bench::click(w, "btnWrite");

        std::string pages;
        for (int p = 0; p < 32; ++p) {
            pages += "S A0 " + hex2(p * 128 >> 8) + " " + hex2(p * 128 & 0xFF) + " ";
            for (int i = 0; i < 128; ++i)
                pages += hex2(data[static_cast<std::size_t>(p * 128 + i)]) + " ";
            pages += "P ";
        }
        QCOMPARE(bench.ctx->adapter.transcript(), pages + sequentialRead(data));
        // One 5 ms wait after each page, none before the verify.
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>(32, 5000));
        std::vector<int> expectedDots;
        for (int p = 0; p < 32; ++p)
            expectedDots.push_back(p / 2 + 1);
        QCOMPARE(dotsAtWait, expectedDots);
        QCOMPARE(bench.panels.first(), maroon("  Writing"));
        QCOMPARE(bench.panels[16], maroon("  Writing" + QString(" .").repeated(16)));
        QCOMPARE(bench.panels[17], maroon("Verifying...please wait"));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void writeAllStopsAtTheFailingPageWithoutVerify()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        // With no device answering, the first byte is refused, so Write All stops at once with no
        // page written and no wait.
        bench.ctx->adapter.setNobodyAnswers(true);
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0* P");
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Address not acknowledged"));
        QVERIFY(bench.ctx->delay.requests.empty());

        // The third page's data not acknowledged: two pages stay written, the third ends with STOP.
        bench.ctx->adapter.reset();
        // With 8-byte pages each page is 11 bytes: the device byte, two address bytes and eight
        // data bytes. Index 2 * 11 + 3 + 6 = 31 is the seventh data byte of the third page, which
        // starts at 0x0010. The two completed pages leave two waits.
        bench.ctx->adapter.refuseByte(2 * 11 + 3 + 6);  // pages of 8: slave, two address bytes, data
        Bench::click(w, "btnWrite");
        QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).endsWith("S A0 00 10 FF FF FF FF FF FF FF* P"));
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>(2, 5000));
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Data not acknowledged"));
    }

    // Each case gives one byte of a full read a status the read rejects: a byte in the middle, the
    // first byte, and the last byte. The onEvent hook checks, as each read byte crosses the bus,
    // that the byte before it is already in the grid. After the failure, the bytes before the
    // failing one hold device data and the rest keep the earlier pattern.
    void readAllFillsTheGridAsTheBytesArriveAndKeepsThemAfterAFailure()
    {
        struct Case {
            int failingByte;
            std::uint8_t status;  // the acknowledge status that byte leaves
        };
        // A byte in the middle, the first, and the last one read with NACK.
        for (const Case& c : {Case{1000, 0x80}, Case{0, 0x80}, Case{4095, 0x00}}) {
            Bench bench;
            auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
            const auto before = test::pattern(4096, 9);
            const auto device = test::pattern(4096, 1);
            w->cells().setBytes(0, before);
            bench.ctx->adapter.queueReads(device);
            // The failing byte reads as 0x42 with the case's status. The check on the cells below
            // shows that this value never reaches the grid.
            bench.ctx->adapter.answerRead(c.failingByte, 0x42, c.status);
            // While the read runs, the bytes before the one on the wire are already in the grid.
            bool streamed = true;
            int reads = 0;
            bench.ctx->adapter.onEvent = [&](const std::string& event) {
                if (event.front() != '[')
                    return;
                if (reads > 0)
                    streamed = streamed && w->cells().hexText(reads - 1) == hexCellText(device[reads - 1]);
                ++reads;
            };
            Bench::click(w, "btnRead");
            bench.ctx->adapter.onEvent = nullptr;
            QVERIFY(streamed);
            // The read stops at the failing byte, so the hook sees exactly failingByte + 1 read
            // bytes.
            QCOMPARE(reads, c.failingByte + 1);
            QCOMPARE(bench.panels.first(), maroon(" Reading EEPROM...please wait"));
            QCOMPARE(bench.panel0(), Bench::markup("clRed", "Read acknowledge corrupted"));
            QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).startsWith("S A0 00 00 Sr A1 "));
            QVERIFY(QString::fromStdString(bench.ctx->adapter.transcript()).endsWith("] P"));
            const auto now = w->cells().toBytes().bytes;
            QVERIFY(std::equal(device.begin(), device.begin() + c.failingByte, now.begin()));
            // The byte that came with a wrong acknowledge status and everything after it stay as they were.
            QVERIFY(std::equal(before.begin() + c.failingByte, before.end(), now.begin() + c.failingByte));
            if (c.failingByte > 0)
                QCOMPARE(w->cells().charText(c.failingByte - 1), characterCellText(device[c.failingByte - 1]));
            QVERIFY(w->grid()->hexView()->isEnabled());
            QVERIFY(!QApplication::overrideCursor());
        }
    }

    // A successful 8 KB read matches `sequentialRead` for the whole device. When the second START,
    // the repeated start, fails, the transcript ends there with a STOP and the cells are left
    // unchanged.
    void readAllOfAWholeDeviceAndAStartThatFails()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu8Kx8");
        const auto device = test::pattern(8192, 3);
        bench.ctx->adapter.queueReads(device);
        Bench::click(w, "btnRead");
        QCOMPARE(bench.ctx->adapter.transcript(), sequentialRead(device));
        QCOMPARE(w->cells().toBytes().bytes, device);
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));

        bench.ctx->adapter.reset();
        bench.ctx->adapter.failStart(1, Status::SdaStuckLow);
        w->cells().setBytes(0, test::pattern(8192, 4));
        Bench::click(w, "btnRead");
        QCOMPARE(bench.ctx->adapter.transcript(), "S A0 00 00 Sr(08) P");
        QCOMPARE(w->cells().toBytes().bytes, test::pattern(8192, 4));
    }

    // At the first read byte the hook records that the hex grid is disabled and the wait cursor is
    // shown. It then presses Read All and Write All again. The transcript holding exactly one
    // sequential read shows that both presses were ignored while the transfer ran, and the final
    // read shows the buttons work again afterwards.
    void transfersSwitchReadAllAndWriteAllAndTheHexGridOff()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        bool gridOff = false;
        bool cursor = false;
        bool once = true;
        bench.ctx->adapter.onEvent = [&](const std::string& event) {
            if (event.front() != '[' || !once)
                return;
            once = false;
            gridOff = !w->grid()->hexView()->isEnabled();
            cursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            w->btnReadClick();  // arrive while the read runs
            w->btnWriteClick();
        };
        Bench::click(w, "btnRead");
        bench.ctx->adapter.onEvent = nullptr;
        QVERIFY(gridOff);
        QVERIFY(cursor);
        QCOMPARE(bench.ctx->adapter.transcript(), sequentialRead(std::vector<std::uint8_t>(4096, 0xFF)));
        QVERIFY(w->grid()->hexView()->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // And they work again afterwards.
        bench.ctx->adapter.reset();
        Bench::click(w, "btnRead");
        QVERIFY(!bench.ctx->adapter.transcript().empty());
    }

    // Verify reads the whole device without write-cycle waits. Two cells differ here, and only the
    // first one, 0xABC, is reported in the critical message.
    void verifyReadsTheWholeDeviceAndReportsTheFirstMismatch()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        std::vector<std::uint8_t> device(4096, 0xFF);
        bench.ctx->adapter.queueReads(device);
        Bench::click(w, "btnVerify");
        QCOMPARE(bench.ctx->adapter.transcript(), sequentialRead(device));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Verification Successful"));
        QVERIFY(bench.ctx->delay.requests.empty());

        bench.ctx->adapter.reset();
        w->cells().editHexText(0xABC, "5A");
        w->cells().editHexText(0xF00, "5");
        device[0xF00] = 0x05;
        bench.ctx->adapter.queueReads(device);
        Bench::click(w, "btnVerify");
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].icon, QMessageBox::Critical);
        QCOMPARE(bench.ctx->prompter.asked[0].text,
                 QStringLiteral("Device failed Verify at Address 0xABC\nRead value=0xFF\nCorrect value=0x5A"));
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Verify Error"));
        QVERIFY(bench.panels.contains(maroon("Verifying...please wait")));
        QVERIFY(w->grid()->hexView()->isEnabled());

        // Through Write All the mismatch is the code too; a cell "5" fails against 0x05.
        bench.ctx->adapter.reset();
        bench.ctx->prompter.asked.clear();
        w->cells().editHexText(0xABC, "FF");
        Bench::setCombo(w, "cmbPageSize", "128");
        bench.ctx->adapter.queueReads(device);
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].text,
                 QStringLiteral("Device failed Verify at Address 0xF00\nRead value=0x05\nCorrect value=0x5"));
        QCOMPARE(bench.panel0(), Bench::markup("clRed", "Verify Error"));
    }

    // Each size is paired with a simulated part and a page size, with the part at device address
    // A4 so the combo box setting matters. The data seed size / 1024 differs per size. A second
    // window reads the part back, showing that write and read use the same addressing.
    void everySizeWritesAndReadsBackItsSimulatedPart()
    {
        struct Part {
            const char* item;
            const char* model;
            const char* page;
        };
        for (const Part& part :
             {Part{"mnu4Kx8", "24C32", "32"}, Part{"mnu8Kx8", "24C64", "32"}, Part{"mnu16Kx8", "24C128", "64"},
              Part{"mnu32Kx8", "24C256", "64"}, Part{"mnu64Kx8", "24C512", "128"}}) {
            Bench bench(true);
            sim::SerialEeprom& chip = bench.place(part.model, 0xA4);
            auto* w = bench.open<TfrmEEPROM>(part.item);
            Bench::setCombo(w, "cmbDeviceAddress", "A4");
            Bench::setCombo(w, "cmbPageSize", part.page);
            const int size = w->cells().size();
            const auto data = test::pattern(size, size / 1024);
            w->cells().setBytes(0, data);
            Bench::click(w, "btnWrite");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
            QVERIFY(chip.memory() == data);
            auto* reader = bench.open<TfrmEEPROM>(part.item);
            Bench::setCombo(reader, "cmbDeviceAddress", "A4");
            Bench::click(reader, "btnRead");
            QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
            QVERIFY(reader->cells().toBytes().bytes == data);
        }
    }

    // The fill value keeps the text typed, "7", even after focus leaves. Filling 0xFFE–0xFFF
    // stores it as typed, and the character grid shows "." for that byte. Cells outside the range
    // stay FF.
    void fillKeepsItsValueAsTypedAndNamesTheMaximum()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        auto* with = Bench::child<QLineEdit>(w, "edtFillWith");
        with->setFocus();
        with->setText("7");
        Bench::child<QLineEdit>(w, "edtFillFrom")->setFocus();
        QCOMPARE(with->text(), QStringLiteral("7"));  // not completed on leaving
        Bench::child<QLineEdit>(w, "edtFillFrom")->setText("FFE");
        Bench::click(w, "btnFill");
        QCOMPARE(w->cells().hexText(0xFFE), QStringLiteral("7"));
        QCOMPARE(w->cells().charText(0xFFF), QStringLiteral("."));
        QCOMPARE(w->cells().hexText(0xFFD), QStringLiteral("FF"));

        auto* big = bench.open<TfrmEEPROM>("mnu64Kx8");
        auto* to = Bench::child<QLineEdit>(big, "edtFillTo");
        to->setText("FFFF");
        // `setText` is not bound by the typing limit, so "FFFFF" reaches the fill check. The check
        // reports the maximum and puts FFFF back into the edit.
        to->setText(to->text() + "F");  // a program text may be longer than the typing limit
        Bench::click(big, "btnFill");
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("The \"To hex address\" must be less than\n65536  (0xFFFF)"));
        QCOMPARE(to->text(), QStringLiteral("FFFF"));
    }

    // The target end is read-only and follows target + (end − start). With the default 000–7FF,
    // target 900 gives 10FF, past 0xFFF, so Copy is refused and the cells stay erased. Typing 1000
    // clamps the target to 0FFF, giving 0FFF + 7FF = 17FE.
    void theCopyRangeUsesFourDigits()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        auto* start = Bench::child<QLineEdit>(w, "edtCopyStart");
        auto* end = Bench::child<QLineEdit>(w, "edtCopyEnd");
        auto* target = Bench::child<QLineEdit>(w, "edtTargetStart");
        auto* targetEnd = Bench::child<QLineEdit>(w, "edtTargetEnd");
        QVERIFY(targetEnd->isReadOnly());
        target->setText("900");
        QCOMPARE(targetEnd->text(), QStringLiteral("10FF"));
        Bench::click(w, "btnCopy");
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("Copied block extends beyond the maximum EEPROM address.\nEnding address must be less "
                                "than 0xFFF"));
        QCOMPARE(w->cells().toBytes().bytes, std::vector<std::uint8_t>(4096, 0xFF));

        target->setFocus();
        target->clear();
        QTest::keyClicks(target, "1000");
        QCOMPARE(bench.ctx->prompter.asked.back().text, QStringLiteral("Maximum address = 0FFF"));
        QCOMPARE(bench.ctx->prompter.asked.back().icon, QMessageBox::NoIcon);
        QCOMPARE(target->text(), QStringLiteral("0FFF"));
        QCOMPARE(targetEnd->text(), QStringLiteral("17FE"));
        start->setText("1234");
        QCOMPARE(start->text(), QStringLiteral("0"));

        // Leaving: start and target as four digits, the end as at least three.
        start->setFocus();
        start->setText("10");
        end->setFocus();
        QCOMPARE(start->text(), QStringLiteral("0010"));
        end->setText("8");
        target->setFocus();
        QCOMPARE(bench.ctx->prompter.asked.back().text,
                 QStringLiteral("End of Block must be greater than beginning of block"));
        QCOMPARE(end->text(), QStringLiteral("011"));
        target->setText("20");
        start->setFocus();
        QCOMPARE(target->text(), QStringLiteral("0020"));
        QCOMPARE(targetEnd->text(), QStringLiteral("0021"));

        // The copy itself takes the source first, whatever its length.
        auto* big = bench.open<TfrmEEPROM>("mnu64Kx8");
        const auto data = test::pattern(65536);
        big->cells().setBytes(0, data);
        Bench::child<QLineEdit>(big, "edtCopyEnd")->setText("FFFE");
        Bench::child<QLineEdit>(big, "edtTargetStart")->setText("1");
        Bench::click(big, "btnCopy");
        const auto bytes = big->cells().toBytes().bytes;
        QCOMPARE(bytes[0], data[0]);
        QVERIFY(std::equal(data.begin(), data.end() - 1, bytes.begin() + 1));
    }

    // Typing "5" in a hex cell opens an editor, and Tab commits it padded as "05". An emptied cell
    // becomes "00" on Tab, and the cursor moves on to 0x12.
    void tabTidiesTheLargeWay()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        QTableView* hex = w->grid()->hexView();
        Bench::clickCell(w, 0x10);
        QTest::keyClicks(hex, "5");
        QVERIFY(Bench::cellEditor(w));
        QTest::keyClick(Bench::cellEditor(w), Qt::Key_Tab);
        QCOMPARE(w->cells().hexText(0x10), QStringLiteral("05"));
        w->cells().editHexText(0x11, "");
        QTest::keyClick(hex, Qt::Key_Tab);
        QCOMPARE(w->cells().hexText(0x11), QStringLiteral("00"));
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("0012"));
    }

    // A window registered under `TfrmPTN3500` asks before closing. It is opened beside a small
    // EEPROM window and a 64 KB window that has the Go To dialog open.
    void closeAllClosesEveryChildThroughItsOwnCloseHandling()
    {
        Bench bench;
        bench.registry.add(QStringLiteral("TfrmPTN3500"),
                           [](AppContext& context) { return new AskingWindow(context); });
        QVERIFY(bench.frame->launch(QStringLiteral("mnuPTN3500")));
        bench.open<TfrmSmallEE>("mnu2K");
        auto* large = bench.open<TfrmEEPROM>("mnu64Kx8");
        (void)TfrmGoTo::showFor(*large->grid(), 0xFFFF, bench.ctx->prompter);
        QPointer<TfrmGoTo> goTo = TfrmGoTo::instance();

        // The asking window keeps its place when its question is cancelled; the others close.
        bench.ctx->prompter.answers = {QMessageBox::Cancel};
        bench.ctx->status.setPanel(StatusModel::StatusPanel, QStringLiteral("old"));
        large->fileMenu()->findChild<QAction*>("mnuCloseAll")->trigger();
        test::FrameRig::settle();
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].text, QStringLiteral("Save Data?"));
        const auto left = bench.frame->mdiArea()->subWindowList();
        QCOMPARE(left.size(), 1);
        QVERIFY(dynamic_cast<AskingWindow*>(DeviceWindow::of(left.first())));
        QVERIFY(!goTo);
        QCOMPARE(bench.panel0(), Bench::emptyPanel());

        // Answered, it closes too.
        auto* again = bench.open<TfrmEEPROM>("mnu4Kx8");
        bench.ctx->prompter.answers = {QMessageBox::No};
        again->fileMenu()->findChild<QAction*>("mnuCloseAll")->trigger();
        test::FrameRig::settle();
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QVERIFY(bench.frame->mdiArea()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(LargeEeTest)
#include "large_ee_test.moc"

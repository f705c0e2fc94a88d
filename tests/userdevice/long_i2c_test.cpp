/*
 * Qt Test cases drive the long I2C user-definable device window through test::UserDeviceRig, which
 * supplies the window, a ScriptedAdapter that records every bus transaction as text, and a
 * scripted prompter that answers file dialogs and message boxes from queued values. Most cases set
 * cells, tick or clear chbOneAtATime, click a button and compare the bus transcript, panel 0 and
 * the cells. Others cover loading and saving definition files, the recent-file list kept in
 * QSettings, the text export, printing to PDF and grid editing. The data-driven cases reopen the
 * window for each row. cleanup stops the rig and clears the settings after every test function, so
 * no function sees another's window or recent files.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "user_device_rig.h"
#include "userdevice/definition_grid.h"

using namespace tw;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file simply
// fails a byte comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run with qFatal instead of failing one check, since every later step would
// otherwise read a file that is not there.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

}  // namespace

// Shares one rig and one temporary folder across all test functions; the rig's window is reopened
// by u.open() and torn down in cleanup.
class LongI2CTest : public QObject {
    Q_OBJECT

    test::UserDeviceRig u;
    // Holds every file these tests write; the folder and its contents go away when the test object
    // is destroyed.
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The prompter's file list must be filled before the Load click, because the load asks the
    // prompter for the file to open.
    void openFile(const QString& file)
    {
        u.rig.ctx->prompter.files = {file};
        u.w->mnuLoadClick();
    }

private slots:
    void initTestCase() { test::isolateSettings(); }
    // Stops the rig and forgets the window pointer, then clears the same settings that the
    // recent-file test reads back, so each function starts with an empty list.
    void cleanup()
    {
        u.rig.stop();
        u.w = nullptr;
        QSettings(QStringLiteral("Oakhollow"), QStringLiteral("Pellworth")).clear();
    }

    void aNewWindowShowsItsStartState()
    {
        u.open();
        QCOMPARE(u.w->windowTitle(), QStringLiteral("User Definable Device"));
        QCOMPARE(u.w->addressField()->text(), QStringLiteral("A0"));
        QCOMPARE(test::control<QLabel>(u.w, QStringLiteral("lblDevice"))->text(), QStringLiteral("Device Name: ?"));
        auto* grid = test::control<QTableView>(u.w, QStringLiteral("stgMemory"));
        // A 16 by 16 grid shows the 256 registers of the start state, whose last register, 255,
        // reads FF.
        QCOMPARE(grid->model()->rowCount(), 16);
        QCOMPARE(grid->model()->columnCount(), 16);
        // Checks the grid model's row, column and index behaviour for consistency and reports any
        // breach as a QtTest failure.
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(u.w->definition().value(255), QStringLiteral("FF"));
        QVERIFY(!u.action("MRUDiv")->isVisible());
        QCOMPARE(u.bus(), std::string());
    }

    // Every bus operation in both modes, with refusals and a bad read status.
    void busTranscripts()
    {
        // One scripted bus run: cells to define, the selected register for the one-byte buttons,
        // whether Byte Mode is on, the button to click, the adapter script, and the transcript,
        // status code and cells that should follow.
        struct Row {
            const char* name;
            QStringList cells;
            int current;
            bool byteMode;
            const char* button;
            std::function<void(ScriptedAdapter&)> script;
            std::string transcript;
            StatusCode code;
            QStringList cellsAfter;  // empty: unchanged
        };
        const auto none = [](ScriptedAdapter&) {};
        const QStringList two{QStringLiteral("12"), QStringLiteral("34")};
        const QStringList four{QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
        const QStringList three{QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
        // In the transcripts a '*' follows a refused byte, and a read that is followed by another
        // read in the same block carries '+'. The rows expect status 1 where the address byte is
        // refused and 2 where a register or data byte is refused.
        const std::vector<Row> rows{
            {"WriteByte", two, 1, false, "btnWriteOne", none, "S A0 01 34 P", 0, {}},
            {"WriteByteRegisterRefused", two, 1, false, "btnWriteOne", [](auto& a) { a.refuseByte(1); }, "S A0 01* P", 2, {}},
            {"ReadByte", two, 1, false, "btnReadOne", [](auto& a) { a.queueReads({0x5A}); }, "S A0 01 Sr A1 [5A] P", 0,
             {QStringLiteral("12"), QStringLiteral("5A")}},
            {"ReadByteReadAddressRefused", two, 0, false, "btnReadOne", [](auto& a) { a.refuseByte(2); },
             "S A0 00 Sr A1* P", 1, {}},
            {"ReadByteStartFails", two, 0, false, "btnReadOne", [](auto& a) { a.failStart(0, 8); }, "S(08) P", 8, {}},
            {"WriteAllBlock", two, 0, false, "btnWrite", none, "S A0 00 12 34 P", 0, {}},
            {"WriteAllBlockAddressRefused", two, 0, false, "btnWrite", [](auto& a) { a.refuseByte(0); }, "S A0* P", 1, {}},
            {"WriteAllBlockDataRefused", two, 0, false, "btnWrite", [](auto& a) { a.refuseByte(2); }, "S A0 00 12* P", 2, {}},
            {"WriteAllByteMode", two, 0, true, "btnWrite", none, "S A0 00 12 P S A0 01 34 P", 0, {}},
            {"WriteAllByteModeStopsAtTheFirstFailure", two, 0, true, "btnWrite", [](auto& a) { a.refuseByte(2); },
             "S A0 00 12* P", 2, {}},
            {"ReadAllBlock", four, 0, false, "btnRead", [](auto& a) { a.queueReads({1, 2, 3, 4}); },
             "S A0 00 Sr A1 [01+] [02+] [03+] [04] P", 0,
             {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")}},
            {"ReadAllBlockBadStatusMidway", four, 0, false, "btnRead",
             [](auto& a) {
                 a.queueReads({1, 2, 3, 4});
                 a.answerRead(1, 0x55, Nack);
             },
             "S A0 00 Sr A1 [01+] [55+] P", 3, {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")}},
            {"ReadAllByteMode", two, 0, true, "btnRead", [](auto& a) { a.queueReads({7, 8}); },
             "S A0 00 Sr A1 [07] P S A0 01 Sr A1 [08] P", 0, {QStringLiteral("07"), QStringLiteral("08")}},
            // A bad status leaves its cell and the run goes on; the first failure is reported.
            {"ReadAllByteModeBadStatusMidway", three, 0, true, "btnRead",
             [](auto& a) {
                 a.queueReads({7, 8, 9});
                 a.answerRead(1, 0x08, Ack);
             },
             "S A0 00 Sr A1 [07] P S A0 01 Sr A1 [08] P S A0 02 Sr A1 [09] P", 3,
             {QStringLiteral("07"), QStringLiteral("00"), QStringLiteral("09")}},
            {"ReadAllByteModeRegisterRefusedEndsTheRun", three, 0, true, "btnRead",
             [](auto& a) {
                 a.queueReads({7, 8, 9});
                 a.answerRead(0, 0x07, Ack);  // code 3 first
                 a.refuseByte(4);             // then register 01 refused
             },
             "S A0 00 Sr A1 [07] P S A0 01* P", 3, {}},
            // Read Byte counts only an answer of exactly 0x80 as a refusal.
            {"ReadByteStrictAcknowledge", two, 0, false, "btnReadOne",
             [](auto& a) {
                 a.answerPut(1, 0x01);
                 a.queueReads({0x42});
             },
             "S A0 00* Sr A1 [42] P", 0, {QStringLiteral("42"), QStringLiteral("34")}},
        };
        // Each row gets a new window, so one row's adapter script or transcript does not leak into
        // the next.
        for (const Row& row : rows) {
            u.open();
            u.define(row.cells);
            u.w->selectRegister(row.current);
            test::control<QCheckBox>(u.w, QStringLiteral("chbOneAtATime"))->setChecked(row.byteMode);
            // The script runs before the click so that refusals and queued reads are in place when
            // the operation starts.
            row.script(u.rig.ctx->adapter);
            u.click(row.button);
            // On failure the message names the row and shows the transcript actually seen.
            QVERIFY2(u.bus() == row.transcript, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(row.name),
                                                                                      QString::fromStdString(u.bus()))));
            QVERIFY2(u.panel0() == u.codeText(row.code), row.name);
            // An empty cellsAfter means the cells must be unchanged; for example WriteByte expects
            // 12 and 34 still in registers 0 and 1.
            const QStringList expected = row.cellsAfter.isEmpty() ? row.cells : row.cellsAfter;
            for (qsizetype r = 0; r < expected.size(); ++r)
                QVERIFY2(u.w->definition().value(static_cast<int>(r)) == expected[r], row.name);
            QVERIFY2(u.w->isEnabled(), row.name);
        }
    }

    // What is refused before the first START: nothing goes on the bus.
    void refusalsSendNothing()
    {
        // One request that must be refused before any START: panel holds the red text expected in
        // panel 0, asked the text expected in a message box; either may be empty.
        struct Row {
            const char* name;
            QStringList cells;
            QString address;
            bool byteMode;
            const char* button;
            QString panel;      // expected in panel 0, or empty
            QString asked;      // expected in a message, or empty
        };
        const QStringList two{QStringLiteral("12"), QStringLiteral("34")};
        const QStringList withXX{QStringLiteral("XX"), QStringLiteral("34")};
        const QString xxWrite = test::UserDeviceRig::red(QStringLiteral("  Cannot write bytes marked as \"XX\""));
        const QString xxRead = test::UserDeviceRig::red(QStringLiteral("Cannot read bytes marked as \"XX\""));
        const QString invalid = test::UserDeviceRig::red(QStringLiteral(" Invalid address"));
        // Bad addresses and XX cells are reported in panel 0 with one beep, while cells that are
        // not two hex digits are reported through a message box.
        const std::vector<Row> rows{
            {"OneDigitAddressReadByte", two, QStringLiteral("A"), false, "btnReadOne", invalid, {}},
            {"EmptyAddressWriteAll", two, QString(), false, "btnWrite", invalid, {}},
            {"FileAddressOfFourDigits", two, QStringLiteral("A0A0"), true, "btnRead", invalid, {}},
            {"FileAddressNotHex", two, QStringLiteral("ZZ"), false, "btnWriteOne", invalid, {}},
            {"WriteByteOnXX", withXX, QStringLiteral("A0"), false, "btnWriteOne", xxWrite, {}},
            {"ReadByteOnXX", withXX, QStringLiteral("A0"), false, "btnReadOne", xxRead, {}},
            {"BlockWriteAllWithXX", withXX, QStringLiteral("A0"), false, "btnWrite", xxWrite, {}},
            {"WriteAllWithANonHexCell", {QStringLiteral("12"), QStringLiteral("G")}, QStringLiteral("A0"), false,
             "btnWrite", {}, QStringLiteral("'$G' is not a valid integer value")},
            {"ByteModeWriteAllWithAnEmptyCell", {QStringLiteral("12"), QString()}, QStringLiteral("A0"), true,
             "btnWrite", {}, QStringLiteral("'$' is not a valid integer value")},
            {"WriteAllWithAThreeDigitCell", {QStringLiteral("123")}, QStringLiteral("A0"), false, "btnWrite", {},
             QStringLiteral("'$123' is not a valid integer value")},
        };
        for (const Row& row : rows) {
            u.open();
            u.define(row.cells);
            u.w->setAddressText(row.address);
            test::control<QCheckBox>(u.w, QStringLiteral("chbOneAtATime"))->setChecked(row.byteMode);
            u.click(row.button);
            // Every row must leave the transcript empty, whichever way it was refused.
            QVERIFY2(u.bus().empty(), row.name);
            if (!row.panel.isEmpty()) {
                QVERIFY2(u.panel0() == row.panel, row.name);
                QVERIFY2(u.rig.ctx->prompter.beeps == 1, row.name);
            }
            if (!row.asked.isEmpty())
                QVERIFY2(!u.rig.ctx->prompter.asked.empty() && u.rig.ctx->prompter.asked.back().text == row.asked,
                         row.name);
            // The window must be enabled again after a refusal, just as it is after a completed
            // run.
            QVERIFY2(u.w->isEnabled(), row.name);
        }
    }

    void byteModeWriteAllSkipsXXRegisters()
    {
        u.open();
        u.define({QStringLiteral("12"), QStringLiteral("XX"), QStringLiteral("56")});
        test::control<QCheckBox>(u.w, QStringLiteral("chbOneAtATime"))->setChecked(true);
        u.click("btnWrite");
        // Register 01 holds XX, so only registers 00 and 02 are written, each in its own
        // transaction.
        QCOMPARE(u.bus(), "S A0 00 12 P S A0 02 56 P");
    }

    void anOddAddressIsMadeEven()
    {
        u.open();
        QLineEdit* address = u.w->addressField();
        address->clear();
        // Typing a1 shows A0: the text is upper-cased and the low bit of the address is cleared.
        QTest::keyClicks(address, QStringLiteral("a1"));
        QCOMPARE(address->text(), QStringLiteral("A0"));
        u.rig.ctx->adapter.queueReads({0x11});
        u.click("btnReadOne");
        // The read uses A0 and A1, so the even address is the one that reaches the bus.
        QCOMPARE(u.bus(), "S A0 00 Sr A1 [11] P");
    }

    void theSimulatedBoardAnswersAtA0AndAE()
    {
        // The argument opens the window on the simulated board instead of the bare scripted
        // adapter.
        u.open(true);
        u.define({QStringLiteral("11"), QStringLiteral("22")});
        u.click("btnWrite");
        QCOMPARE(u.panel0(), u.codeText(0));
        // A Byte Mode write meets the EEPROM's write cycle at its second register.
        test::control<QCheckBox>(u.w, QStringLiteral("chbOneAtATime"))->setChecked(true);
        // Clearing the transcript keeps the comparisons below to the operations that follow.
        u.rig.ctx->adapter.clearTranscript();
        u.click("btnWrite");
        QCOMPARE(u.panel0(), u.codeText(1));
        // The RAM at AE takes every byte at once.
        u.w->setAddressText(QStringLiteral("AE"));
        u.rig.ctx->adapter.clearTranscript();
        u.click("btnWrite");
        QCOMPARE(u.bus(), "S AE 00 11 P S AE 01 22 P");
        // Overwriting the cell before reading back proves that the 22 comes from the device at AE
        // and not from the grid.
        u.w->definition().setValue(1, QStringLiteral("00"));
        u.click("btnRead");
        QCOMPARE(u.w->definition().value(1), QStringLiteral("22"));
    }

    void aFileGivesBackWhatWasSaved()
    {
        u.open();
        // Saves an XX cell, a single digit and an empty cell, so the reload has to keep all three
        // spellings as they were.
        u.define({QStringLiteral("XX"), QStringLiteral("7"), QString()});
        u.w->definition().setDescription(1, QStringLiteral("Mode=fast; slow"));
        u.w->definition().setStoredName(QStringLiteral("Fan"));
        u.w->setAddressText(QStringLiteral("B2"));
        const QString file = path("fan.def");
        u.rig.ctx->prompter.files = {file};
        u.w->mnuSaveAsClick();
        QCOMPARE(u.rig.ctx->prompter.fileCaptions.last(), QStringLiteral("Save Device Information"));
        QVERIFY(!u.w->modified());
        QVERIFY(u.w->currentFile().isEmpty());  // Save As does not change the file Save writes

        // The queued Yes answers the reset question, which returns the window to its start state
        // of 256 registers.
        u.rig.ctx->prompter.answers = {QMessageBox::Yes};
        u.w->ResetGridClick();
        QCOMPARE(u.w->windowTitle(), QStringLiteral("Unknown Device"));
        QCOMPARE(u.w->definition().maxRegister(), 255);
        // Set to A0 before loading, so a B2 afterwards can only come from the file.
        u.w->setAddressText(QStringLiteral("A0"));
        openFile(file);
        QCOMPARE(u.w->windowTitle(), QStringLiteral("fan.def"));
        QCOMPARE(u.w->currentFile(), file);
        QCOMPARE(u.w->definition().maxRegister(), 2);
        QCOMPARE(u.w->definition().value(0), QStringLiteral("XX"));
        QCOMPARE(u.w->definition().value(1), QStringLiteral("7"));
        QCOMPARE(u.w->definition().value(2), QString());
        QCOMPARE(u.w->definition().description(1), QStringLiteral("Mode=fast; slow"));
        // Registers inside the loaded count are painted with the info band, and register 3, past
        // MaxRegister 2, counts as undefined.
        QCOMPARE(u.w->definition().paint(0), CellPaint::InfoBand);
        QCOMPARE(u.w->definition().paint(3), CellPaint::Undefined);
        QCOMPARE(u.w->definition().value(3), QString());
        QCOMPARE(u.w->addressField()->text(), QStringLiteral("B2"));
        QCOMPARE(test::control<QLabel>(u.w, QStringLiteral("lblDevice"))->text(), QStringLiteral("Device Name: Fan"));
        // Three registers fit in one row of sixteen.
        QCOMPARE(test::control<QTableView>(u.w, QStringLiteral("stgMemory"))->model()->rowCount(), 1);
        // Opening the file puts it into the recent-file list, which here holds only that path.
        QCOMPARE(u.w->recentFiles().paths(), QStringList{file});
    }

    void aFileOfTwentyRegistersShowsTwoRows()
    {
        u.open();
        // Only the count and an odd address are given: MaxRegister 19 means registers 0 to 19,
        // twenty in all, which take two rows of sixteen.
        QByteArray text = "[Device Data]\r\nAddress=A1\r\nMaxRegister=19\r\n";
        writeFile(path("twenty.def"), text);
        openFile(path("twenty.def"));
        QCOMPARE(test::control<QTableView>(u.w, QStringLiteral("stgMemory"))->model()->rowCount(), 2);
        // Register 19 is inside the count but has no register data, so it reads FF, the same value
        // the start state shows; register 20 is past the count.
        QCOMPARE(u.w->definition().value(19), QStringLiteral("FF"));
        QCOMPARE(u.w->definition().value(20), QString());
        QCOMPARE(u.w->definition().paint(20), CellPaint::Undefined);
        QCOMPARE(u.w->addressField()->text(), QStringLiteral("A0"));  // made even
    }

    void filesThatCannotBeOpenedChangeNothing()
    {
        struct Row {
            const char* name;
            QString file;
            QString message;
        };
        // A negative count and a folder named like a definition file are two ways a path can exist
        // and still fail to load.
        writeFile(path("negative.def"), "[Device Data]\nMaxRegister=-1\n");
        QDir(dir.path()).mkdir(QStringLiteral("folder.def"));
        const std::vector<Row> rows{
            {"NegativeMaxRegister", path("negative.def"),
             QStringLiteral("Cannot open %1: MaxRegister is -1, not a register count from 0 to 255").arg(path("negative.def"))},
            {"Folder", path("folder.def"), QStringLiteral("Cannot open %1: it is a folder").arg(path("folder.def"))},
            {"Missing", path("missing.def"), QStringLiteral("Cannot open %1").arg(path("missing.def"))},
        };
        for (const Row& row : rows) {
            u.open();
            u.define({QStringLiteral("12")});
            openFile(row.file);
            // Only the start of the message is compared, so any text added after it does not
            // matter.
            QVERIFY2(u.rig.ctx->prompter.asked.back().text.startsWith(row.message), row.name);
            // The single defined cell must survive each failed load, with no change to title,
            // recent files or current file.
            QVERIFY2(u.w->definition().maxRegister() == 0 && u.w->definition().value(0) == QStringLiteral("12"), row.name);
            QVERIFY2(u.w->windowTitle() == QStringLiteral("User Definable Device"), row.name);
            QVERIFY2(u.w->recentFiles().paths().isEmpty(), row.name);
            QVERIFY2(u.w->currentFile().isEmpty(), row.name);
        }
    }

    void aMaxRegisterAbove255IsLimitedAndSaidSo()
    {
        u.open();
        writeFile(path("big.def"), "[Device Data]\r\nMaxRegister=300\r\n[Register Data]\r\n255=3C\r\n");
        openFile(path("big.def"));
        // A count of 300 is limited to 256 registers, and register 255 is still read from the
        // file.
        QCOMPARE(u.w->definition().maxRegister(), 255);
        QCOMPARE(u.w->definition().value(255), QStringLiteral("3C"));
        QCOMPARE(u.panel0(), test::UserDeviceRig::red(QStringLiteral("MaxRegister 300 is above 255: 256 registers read")));
    }

    void recentFilesKeepFourAndComeBackWithTheWindow()
    {
        u.open();
        QStringList files;
        // Five files are opened in turn, one more than the list holds.
        for (int i = 1; i <= 5; ++i) {
            files << path(qPrintable(QStringLiteral("f%1.def").arg(i)));
            writeFile(files.last(), "[Device Data]\r\nMaxRegister=0\r\n");
            openFile(files.last());
        }
        // Newest first, and the oldest, f1, has dropped off.
        QCOMPARE(u.w->recentFiles().paths(), (QStringList{files[4], files[3], files[2], files[1]}));
        openFile(files[2]);
        // Opening f3 again moves it to the top instead of adding a second entry.
        QCOMPARE(u.w->recentFiles().paths(), (QStringList{files[2], files[4], files[3], files[1]}));
        QCOMPARE(u.action("mru1")->text(), files[2]);
        QVERIFY(u.action("MRUDiv")->isVisible());

        // A file gone since: the message, and one item fewer.
        QFile::remove(files[4]);
        // The index counts from 0: in f3, f5, f4, f2 item 1 is f5, the file just removed, so it is
        // dropped, leaving three entries and hiding mru4.
        u.w->mru1Click(1);
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("File does not exist"));
        QCOMPARE(u.w->recentFiles().paths(), (QStringList{files[2], files[3], files[1]}));
        QVERIFY(!u.action("mru4")->isVisible());

        // Opening a recent file paints in the window colour and moves it to the top.
        u.w->mru1Click(2);
        QCOMPARE(u.w->currentFile(), files[1]);
        QCOMPARE(u.w->definition().paint(0), CellPaint::Window);
        QCOMPARE(u.w->recentFiles().paths().first(), files[1]);

        // A new window on the same settings reads the list the last one wrote.
        u.w->mnuCloseClick();
        // Lets the closed window be destroyed and write its list before the settings are read.
        test::FrameRig::settle();
        QSettings settings(QStringLiteral("Oakhollow"), QStringLiteral("Pellworth"));
        // Three paths were kept; mru1 is the one opened last, f2.
        QCOMPARE(settings.value(QStringLiteral("MRUS/numMRUs")).toInt(), 3);
        QCOMPARE(settings.value(QStringLiteral("MRUS/mru1")).toString(), files[1]);
        u.open();
        QCOMPARE(u.w->recentFiles().paths(), (QStringList{files[1], files[2], files[3]}));
        QCOMPARE(u.action("mru3")->text(), files[3]);
    }

    void upperCaseValueNamesAreReadToo()
    {
        {
            // Closing this scope destroys the QSettings object, which writes the values before the
            // window reads them.
            QSettings settings(QStringLiteral("Oakhollow"), QStringLiteral("Pellworth"));
            settings.setValue(QStringLiteral("MRUS/MRU1"), QStringLiteral("/x/One.def"));
            settings.setValue(QStringLiteral("MRUS/mru2"), QStringLiteral("/x/two.def"));
        }
        u.open();
        QCOMPARE(u.w->recentFiles().paths(), (QStringList{QStringLiteral("/x/One.def"), QStringLiteral("/x/two.def")}));
        // Paths are compared exactly: another spelling is another file.
        writeFile(path("one.def"), "[Device Data]\r\n");
        openFile(path("one.def"));
        // one.def differs from One.def only in case, so it is added as a third entry.
        QCOMPARE(u.w->recentFiles().paths().size(), 3);
    }

    void closingAsksToSaveAndStaysWhenTheSaveIsCancelled()
    {
        u.open();
        u.w->definition().setValue(0, QStringLiteral("01"));
        u.w->setModified();
        // Yes is answered to the save question, and the empty file name then cancels Save As.
        u.rig.ctx->prompter.answers = {QMessageBox::Yes};
        u.rig.ctx->prompter.files = {QString()};  // Save As cancelled
        QPointer<TfrmLongI2C> window = u.w;
        // A cancelled save keeps the window open and still modified.
        QVERIFY(!u.w->closeWindow());
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Would you like to save this device?"));
        QVERIFY(window);
        QVERIFY(u.w->modified());

        u.rig.ctx->prompter.answers = {QMessageBox::No};
        // Answering No closes without saving.
        QVERIFY(u.w->closeWindow());
        // Deletion is deferred, so the QPointer only becomes null once events have been processed.
        test::FrameRig::settle();
        QVERIFY(!window);
        QCOMPARE(u.rig.ctx->prompter.fileCaptions.size(), 1);  // No wrote nothing
    }

    void saveAfterDefineNewDeviceAsksForAName()
    {
        u.open();
        writeFile(path("old.def"), "[Device Data]\r\nMaxRegister=0\r\n");
        openFile(path("old.def"));
        // Kept to show below that saving the new device leaves the previously opened file
        // untouched.
        const QByteArray before = fileBytes(path("old.def"));
        u.w->mnuDefineClick();
        test::control<QPushButton>(u.w, QStringLiteral("btnOK"))->click();
        test::FrameRig::settle();
        u.rig.ctx->prompter.files = {path("new.def")};
        // Save after Define New Device asks for a file name instead of writing to old.def.
        u.w->mnuSaveClick();
        QCOMPARE(u.rig.ctx->prompter.fileCaptions.last(), QStringLiteral("Save Device Information"));
        QCOMPARE(fileBytes(path("old.def")), before);
        QVERIFY(fileBytes(path("new.def")).contains("Name=New Device"));
    }

    void saveKeepsAWindows1252FileAndRefusesWhatItCannotHold()
    {
        u.open();
        // The file holds single-byte non-ASCII text in both a leading comment and a register
        // description.
        writeFile(path("w.def"), "; Temperatur \xB0" "C\r\n[Device Data]\r\nMaxRegister=0\r\n[Register Description]\r\n0=Fl\xFC" "gel\r\n");
        openFile(path("w.def"));
        QCOMPARE(u.w->definition().description(0), QStringLiteral("Fl\u00FCgel"));
        u.w->mnuSaveClick();
        // A save writes the comment line and the description back with the same bytes.
        QVERIFY(fileBytes(path("w.def")).startsWith("; Temperatur \xB0" "C\r\n"));
        QVERIFY(fileBytes(path("w.def")).contains("0=Fl\xFC" "gel\r\n"));

        const QByteArray before = fileBytes(path("w.def"));
        // This description cannot be encoded in Windows-1252, so the next save must be refused.
        u.w->definition().setDescription(0, QStringLiteral("\u03A9 load"));
        u.w->setModified();
        u.w->mnuSaveClick();
        QVERIFY(u.rig.ctx->prompter.asked.back().text.contains(QStringLiteral("Windows-1252")));
        // The refused save leaves the file byte for byte as it was, and the definition stays
        // modified.
        QCOMPARE(fileBytes(path("w.def")), before);
        QVERIFY(u.w->modified());
    }

    void theTextExportIsAFreshFile()
    {
        u.open();
        u.define({QStringLiteral("12"), QStringLiteral("3C")});
        u.w->definition().setDescription(1, QStringLiteral("Control"));
        // The target already has unrelated content, which the export must replace completely.
        writeFile(path("regs.txt"), "[Old]\r\nstale=1\r\n");
        u.rig.ctx->prompter.files = {path("regs.txt")};
        u.w->mnuSaveASCIIClick();
        QCOMPARE(u.rig.ctx->prompter.fileCaptions.last(), QStringLiteral("Save Register Data in Text Format"));
        // Registers are written as two-digit hex, and a register without a description is given
        // Reg and its number.
        QCOMPARE(fileBytes(path("regs.txt")), QByteArray("[Device Data]\r\nAddress=A0\r\nMaxRegister=1\r\n"
                                                         "[Register Data]\r\n00=12  ;Reg 0\r\n01=3C  ;Control\r\n"));
        // Exporting clears the modified flag.
        QVERIFY(!u.w->modified());
    }

    void printingAllRegistersFillsSeveralPages()
    {
        u.open();
        u.w->definition().setValue(5, QStringLiteral("3C"));
        u.w->definition().setDescription(5, QStringLiteral("Control"));
        const QString pdf = path("print.pdf");
        // Replaces the print dialog with a printer that writes a PDF into the temporary folder.
        u.w->choosePrinter = [&](QWidget*) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        };
        u.w->mnuPrintClick();
        const QByteArray bytes = fileBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // Each pattern is followed by a delimiter, so a /Type /Pages object is never counted as a
        // page.
        const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
            + bytes.count("/Type /Page/");
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The page count above is already checked; only the text comparison needs the external
        // tool.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed lines back");
        QProcess process;
        process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(text.count(QLatin1Char('\f')) >= 1);  // a page break
        // The text comes back with its runs of blanks laid out anew: compare words.
        QStringList printed;
        for (const QString& line : text.split(QLatin1Char('\n')))
            printed << line.simplified().remove(QLatin1Char('\f'));
        // 259 lines are 256 registers plus three lines ahead of them; lines[8] is register 5,
        // which has the value and description set above.
        const QStringList lines = registerPrintLines(u.w->windowTitle(), u.w->definition().data(QStringLiteral("A0")));
        QCOMPARE(lines.size(), 259);
        QCOMPARE(lines[8], QStringLiteral("  0x05     3C    ;Control"));
        // Each search starts where the previous line was found, so the lines must also appear in
        // order.
        qsizetype at = 0;
        for (const QString& line : lines) {
            at = printed.indexOf(line.simplified(), at);
            QVERIFY2(at >= 0, qPrintable(line));  // every line, in order
        }
    }

    void aCancelledPrintDialogPrintsNothing()
    {
        u.open();
        u.w->mnuPrintClick();  // the scripted prompter rejects the print dialog
        // Exactly one modal dialog was shown, and nothing else followed its rejection.
        QCOMPARE(u.rig.ctx->prompter.modalTitles.size(), 1);
    }

    void resetGridAskedNoChangesNothing()
    {
        u.open();
        u.define({QStringLiteral("12")});
        u.rig.ctx->prompter.answers = {QMessageBox::No};
        u.w->ResetGridClick();
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Are you sure you want to reset the grid?"));
        // Answering No keeps the one-register definition instead of returning to 256 registers.
        QCOMPARE(u.w->definition().maxRegister(), 0);
    }

    void tabCompletesTheCellItLeaves()
    {
        u.open();
        auto* grid = test::control<QTableView>(u.w, QStringLiteral("stgMemory"));
        grid->setFocus();
        u.w->selectRegister(0);
        // A key press on the grid opens an editor holding the typed digit.
        QTest::keyClick(grid, Qt::Key_7);
        QVERIFY(u.w->modified());  // opening a cell marks the definition
        // The editor now has the focus, so Tab goes to it; it commits the cell and moves on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The single digit 7 is stored padded to two digits.
        QCOMPARE(u.w->definition().value(0), QStringLiteral("07"));
        QCOMPARE(u.w->currentRegister(), 1);
        // The label follows the current register and shows register 1 as undefined.
        QCOMPARE(test::control<QLabel>(u.w, QStringLiteral("lblRegister"))->text(),
                 QStringLiteral("Register 0x01: Undefined Register"));
    }
};

// Builds a main that runs every private slot of LongI2CTest; the moc include supplies the
// meta-object that Q_OBJECT requires.
QTEST_MAIN(LongI2CTest)
#include "long_i2c_test.moc"

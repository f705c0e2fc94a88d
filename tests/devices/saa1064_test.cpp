// The SAA1064 LED driver window: its registers against the scripted bus, its
// data file byte by byte, and the status byte of the simulated chip.
#include "devices/saa1064/saa1064_window.h"
#include "formats/saa1064_file.h"
#include "panel_steps.h"
#include "widgets/led.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using test::centered;

namespace {

// Expected panel 0 texts: the green success line, the empty black line left when nothing is sent,
// and the two red lines a rejected data file gives.
const QString kOk = centered("clGreen", "Transmission successful");
const QString kNothing = centered("clBlack", "");
const QString kInvalidFile = QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Data File</FONT></B>");
const QString kInvalidAddress
    = QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid address in datafile</FONT></B>");
// Bus script that leaves the scripted adapter as it is, for rows where every byte is acknowledged.
const Script none = [](ScriptedAdapter&) {};

// Builds a data file image: the 15-byte header, then the given bytes. In these tests those are the
// address, the control byte and the four digits, 21 bytes in all.
QByteArray record(std::initializer_list<int> tail)
{
    QByteArray bytes("SAA1064datafile");
    for (int v : tail)
        bytes.append(static_cast<char>(v));
    return bytes;
}

} // namespace

class Saa1064Test : public QObject, test::WindowRig {
    Q_OBJECT

    QTemporaryDir dir;

    // Writes a file into the temporary directory and returns its path. A failed or short write
    // stops the whole run, so no test goes on with a file that does not hold what it expects.
    QString file(const char* name, const QByteArray& contents)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Returns a marker instead of the bytes when the file cannot be opened, so a failed compare
    // shows that the file was unreadable rather than empty.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The path is queued before the action is triggered because the action takes its file name
    // from the prompter. An empty path stands for a cancelled dialog.
    void menu(const char* item, const QString& path)
    {
        ctx().prompter.files.push_back(path);
        test::control<QAction>(w, QString::fromLatin1(item))->trigger();
    }
    [[nodiscard]] bool lit() const { return test::control<Led>(w, "ledStatus")->isLit(); }
    // A group counts as shown when it is not explicitly hidden, which does not depend on the
    // window itself being visible.
    [[nodiscard]] bool shownGroup(const char* name) const { return !test::control(w, QString::fromLatin1(name))->isHidden(); }

private slots:
    void initTestCase() { setUp(); }
    // QtTest calls this after every test function and every data row, so each one opens the window
    // on a stopped rig.
    void cleanup() { rig.stop(); }

    // Digits 3 and 4 start hidden because the control byte starts at 00, which leaves dynamic mode
    // off.
    void startsAtAddress70WithEverythingClear()
    {
        checkStart("mnuSAA1064", "SAA1064 LED Driver",
            { "cmbAddress=0x70", "edtControl=00", "edtDigit1=00", "edtDigit4=00", "ledCurrent=0.0",
                "chbEnabled=Auto Write Off", "chbDigit17=Bit 7", "chbControl0=Dynamic mode", "grbDigit2=Digit &2" });
        QVERIFY(!shownGroup("grbDigit3"));
        QVERIFY(!shownGroup("grbDigit4"));
        QVERIFY(shownGroup("grbDigit2"));
    }

    void registers_data()
    {
        // Each row gives steps, a bus script, the expected transcript, the panel 0 text and the
        // values shown afterwards. In a transcript S and P are start and stop, bare hex bytes are
        // sent, a star marks the byte the adapter refused and brackets mark a byte read back.
        test::addRowColumns(false);

        // Dynamic mode is bit 0 and brightness 5 goes into bits 4 to 6, so the control byte is
        // 0x50 | 0x01 = 0x51, and ledCurrent shows 5 × 3.0 = 15.0. Only the slider move reaches
        // the bus, because Auto Write is checked after the click.
        QTest::newRow("brightness 5 with dynamic mode: 51 at sub-address 0")
            << QStringList { "click chbControl0", "check chbEnabled", "move trbBright 5" } << none << "S 70 00 51 P"
            << kOk << QStringList { "edtControl=51", "ledCurrent=15.0" };
        // Sub-address 1 holds digit 1, and its bit 7 gives 0x80.
        QTest::newRow("Bit 7 of digit 1 with Auto Write at 0x70")
            << QStringList { "check chbEnabled", "click chbDigit17" } << none << "S 70 01 80 P" << kOk
            << QStringList { "edtDigit1=80", "bits:chbDigit1=80" };
        // Index 3 of the address list is 0x76. Each click sends the whole control byte: bit 1
        // gives 02, adding bit 3 gives 0A, and clearing bit 1 again leaves 08.
        QTest::newRow("control boxes one by one at 0x76")
            << QStringList { "pick cmbAddress 3", "check chbEnabled", "click chbControl1", "click chbControl3",
                   "click chbControl1" }
            << none << "S 76 00 02 P S 76 00 0A P S 76 00 08 P" << kOk << QStringList { "edtControl=08" };
        // The screen still changes: bit 0 of digit 2 gives 01, control bit 2 plus brightness 7
        // give 0x04 | 0x70 = 0x74, and ledCurrent shows 7 × 3.0 = 21.0.
        QTest::newRow("nothing is sent without Auto Write")
            << QStringList { "click chbDigit20", "click chbControl2", "move trbBright 7" } << none << "" << kNothing
            << QStringList { "edtDigit2=01", "edtControl=74", "ledCurrent=21.0" };
        // Write All starts at sub-address 0 and sends the control byte and all four digits in one
        // transfer.
        QTest::newRow("Write All right after opening")
            << QStringList { "click btnWrite" } << none << "S 70 00 00 00 00 00 00 P" << kOk << QStringList {};
        // Dynamic mode is switched on only so digits 3 and 4 can be clicked, then off again before
        // writing. Bit 5 of digit 3 is 0x20 and bit 0 of digit 4 is 01, and both still go out.
        QTest::newRow("Write All sends the hidden digits 3 and 4 too")
            << QStringList { "click chbControl0", "click chbDigit35", "click chbDigit40", "click chbControl0",
                   "click btnWrite" }
            << none << "S 70 00 00 00 00 20 01 P" << kOk << QStringList { "edtDigit3=20", "edtDigit4=01" };
        // refuseByte counts from the address byte as 0, so byte 3 is digit 1, after address,
        // sub-address and control. The transfer ends at the refused byte.
        QTest::newRow("a refused Write All leaves Auto Write on")
            << QStringList { "check chbEnabled", "click btnWrite" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(3); }) << "S 70 00 00 00* P"
            << centered("clRed", "Data not acknowledged") << QStringList { "chbEnabled=Auto Write On" };
        // Refusing byte 0 refuses the address itself, so no data byte follows.
        QTest::newRow("a refused single write switches Auto Write off, the LED keeps its new state")
            << QStringList { "check chbEnabled", "click chbDigit20" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(0); }) << "S 70* P"
            << centered("clRed", "Address not acknowledged")
            << QStringList { "chbEnabled=Auto Write Off", "edtDigit2=01", "bits:chbDigit2=01" };
    }
    void registers()
    {
        runCurrentRow(QStringLiteral("mnuSAA1064"));
    }

    // Flipping control bit 0 alone shows and then hides digit groups 3 and 4.
    void dynamicModeShowsDigitsThreeAndFour()
    {
        open("mnuSAA1064");
        test::runSteps(w, { "click chbControl0" });
        QVERIFY(shownGroup("grbDigit3") && shownGroup("grbDigit4"));
        test::runSteps(w, { "click chbControl0" });
        QVERIFY(!shownGroup("grbDigit3") && !shownGroup("grbDigit4"));
    }

    // A read goes to 0x71, the write address 0x70 with its read bit set, and takes one status
    // byte.
    void readStatus_data()
    {
        QTest::addColumn<bool>("litBefore");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<bool>("litAfter");
        QTest::newRow("80 lights it") << false << Script([](ScriptedAdapter& b) { b.queueReads({ 0x80 }); })
                                      << "S 71 [80] P" << true;
        QTest::newRow("00 darkens it") << true << Script([](ScriptedAdapter& b) { b.queueReads({ 0x00 }); })
                                       << "S 71 [00] P" << false;
        // The LED follows the whole byte, not only bit 7: 0x81 carries the flag, yet the LED goes
        // dark.
        QTest::newRow("81 is not the flag alone") << true
                                                  << Script([](ScriptedAdapter& b) { b.queueReads({ 0x81 }); })
                                                  << "S 71 [81] P" << false;
        // With the address refused, no status arrives, and the LED keeps what it showed before.
        QTest::newRow("a refused read keeps it lit")
            << true << Script([](ScriptedAdapter& b) { b.refuseByte(0); }) << "S 71* P" << true;
        // The byte 80 is on the bus, but answerRead gives it a status the window does not accept,
        // so the LED stays dark.
        QTest::newRow("a bad acknowledge status keeps it dark")
            << false << Script([](ScriptedAdapter& b) { b.answerRead(0, 0x80, 0x00); }) << "S 71 [80] P" << false;
    }
    void readStatus()
    {
        QFETCH(bool, litBefore);
        QFETCH(Script, script);
        QFETCH(QString, transcript);
        QFETCH(bool, litAfter);
        open("mnuSAA1064");
        // Each row presets the LED to its own litBefore, so a read that changes nothing can be
        // told apart from one that sets the result.
        test::control<Led>(w, "ledStatus")->setLit(litBefore);
        // The script has to be applied before the click that starts the read.
        script(ctx().adapter);
        test::runSteps(w, { "click btnRead" });
        QCOMPARE(bus(), transcript);
        QCOMPARE(lit(), litAfter);
    }

    // With the simulated chip, the first read after power on returns the flag and lights the LED.
    // That read clears the flag, so the second read darkens it, and both reads still end in
    // success.
    void thePowerResetFlagOfTheSimulatedChipShowsOnce()
    {
        open("mnuSAA1064", true);
        test::runSteps(w, { "click btnRead" });
        QVERIFY(lit());
        test::runSteps(w, { "click btnRead" });
        QVERIFY(!lit());
        QCOMPARE(ctx().panel0(), kOk);
    }

    // ---- the data file ----

    void saveAsRightAfterOpeningWritesTheFreshRecord()
    {
        open("mnuSAA1064");
        const QString path = dir.filePath(QStringLiteral("fresh.mem"));
        menu("mnuSaveAs", path);
        // A fresh window saves address 0x70 and five zero bytes, and saving touches no bus.
        QCOMPARE(contents(path), record({ 0x70, 0, 0, 0, 0, 0 }));
        QCOMPARE(ctx().prompter.fileCaptions, QStringList { QStringLiteral("Save SAA1064 Data As") });
        QCOMPARE(bus(), QString());
    }

    void saveAsOverALongerFileKeepsItsTail()
    {
        open("mnuSAA1064");
        // Index 2 is 0x74, control 0x51 as in the registers rows, and bit 7 of digit 4 is 0x80.
        test::runSteps(w, { "pick cmbAddress 2", "click chbControl0", "move trbBright 5", "click chbDigit47" });
        const QByteArray old = QByteArray(21, 'x') + "stored after the record";
        const QString path = file("long.mem", old);
        menu("mnuSaveAs", path);
        // Only the 21 record bytes are written in place, so whatever followed them in the older,
        // longer file is kept.
        QCOMPARE(contents(path), record({ 0x74, 0x51, 0, 0, 0, 0x80 }) + old.mid(21));
    }

    void aSaveThatCannotBeWrittenSaysWhereAndWhy()
    {
        open("mnuSAA1064");
        // The folder does not exist, so the save fails, and its one message has to name the file.
        const QString path = dir.filePath(QStringLiteral("no such folder/out.mem"));
        menu("mnuSaveAs", path);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().contains(QStringLiteral("out.mem")), qPrintable(messages().first()));
        QVERIFY(!QFile::exists(path));
    }

    void openShowsEverythingAndSendsNothing()
    {
        open("mnuSAA1064");
        test::runSteps(w, { "check chbEnabled" });
        // D3 is 1101 0011: bits 0 and 1 set, bit 2 clear, bits 4 to 6 holding brightness 5 (15.0
        // on ledCurrent) and bit 7 set. Loading shows all of it and writes nothing, though Auto
        // Write is on.
        const QString path = file("good.mem", record({ 0x72, 0xD3, 0x80, 0x01, 0x02, 0x03 }));
        menu("mnuOpen", path);
        QCOMPARE(w->windowTitle(), QStringLiteral("good.mem"));
        test::compareShown(w,
            { "cmbAddress=0x72", "edtControl=D3", "ledCurrent=15.0", "edtDigit1=80", "bits:chbDigit1=80",
                "edtDigit4=03", "bits:chbDigit4=03", "chbEnabled=Auto Write On" });
        QVERIFY(test::control<QCheckBox>(w, "chbControl0")->isChecked());
        QVERIFY(test::control<QCheckBox>(w, "chbControl1")->isChecked());
        QVERIFY(!test::control<QCheckBox>(w, "chbControl2")->isChecked());
        QVERIFY(shownGroup("grbDigit3"));
        QCOMPARE(test::control<QAbstractSlider>(w, "trbBright")->value(), 5);
        QCOMPARE(bus(), QString());
        QCOMPARE(ctx().prompter.fileCaptions, QStringList { QStringLiteral("Open SAA1064 Data File") });
        // Bit 7 stays until the slider moves; Write All sends what is shown.
        test::runSteps(w, { "uncheck chbEnabled", "click btnWrite" });
        QCOMPARE(bus(), QStringLiteral("S 72 00 D3 80 01 02 03 P"));
    }

    void anUnknownAddressLoadsTheRegistersAndKeepsTheAddress()
    {
        open("mnuSAA1064");
        test::runSteps(w, { "pick cmbAddress 1" });
        // 0x71 is not in the address list, so the panel reports it. The registers still load, and
        // the combo keeps the 0x72 picked before the open.
        menu("mnuOpen", file("odd.mem", record({ 0x71, 0x07, 1, 2, 3, 4 })));
        QCOMPARE(ctx().panel0(), kInvalidAddress);
        test::compareShown(w, { "cmbAddress=0x72", "edtControl=07", "edtDigit2=02" });
        QCOMPARE(bus(), QString());
    }

    void aBadFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Every row is shorter than a 21-byte record, has a wrong last header letter, or names a
        // directory. "<a folder>" is a marker that the test turns into a directory path.
        const QByteArray good = record({ 0x74, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("14 bytes") << good.left(14);
        QTest::newRow("15 bytes") << good.left(15);
        QTest::newRow("18 bytes") << good.left(18);
        QTest::newRow("20 bytes") << good.left(20);
        QTest::newRow("wrong header") << QByteArray("SAA1064datafilE") + good.mid(15);
        QTest::newRow("unreadable") << QByteArray("<a folder>");
    }
    void aBadFileChangesNothing()
    {
        QFETCH(QByteArray, contents);
        open("mnuSAA1064");
        // Bit 3 of digit 1 gives 08, and these values have to survive the failed open. The adapter
        // is reset afterwards, so the final check sees only what the open sends.
        test::runSteps(w, { "click chbDigit13", "check chbEnabled" });
        rig.ctx->adapter.reset();
        QString path;
        if (contents == "<a folder>") {
            path = dir.filePath(QStringLiteral("folder.mem"));
            QDir().mkpath(path);
        } else {
            path = file("bad.mem", contents);
        }
        menu("mnuOpen", path);
        QCOMPARE(ctx().panel0(), kInvalidFile);
        QCOMPARE(w->windowTitle(), QStringLiteral("SAA1064 LED Driver"));
        test::compareShown(w,
            { "cmbAddress=0x70", "edtControl=00", "edtDigit1=08", "bits:chbDigit1=08", "chbEnabled=Auto Write On" });
        QCOMPARE(bus(), QString());
    }

    void aCancelledOpenLeavesAutoWriteAsItWas()
    {
        open("mnuSAA1064");
        test::runSteps(w, { "check chbEnabled" });
        // An empty path is a cancelled dialog: Auto Write stays on and nothing is sent.
        menu("mnuOpen", QString());
        test::compareShown(w, { "chbEnabled=Auto Write On" });
        QCOMPARE(bus(), QString());
    }
};

QTEST_MAIN(Saa1064Test)
#include "saa1064_test.moc"

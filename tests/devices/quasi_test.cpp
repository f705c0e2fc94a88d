// The quasi-bidirectional expander windows: PCF8574/PCF8574A and PCF8575.
#include "devices/pcf8574/pcf8574.h"
#include "panel_steps.h"
#include "shell/main_window.h"
#include "support/frame_rig.h"

#include <QtTest>
#include <functional>

using namespace tw;
using test::centered;

namespace {

// Panel texts expected for success and for each failure kind the rows provoke.
const QString kOk = centered("clGreen", "Transmission successful");
const QString kAddressNack = centered("clRed", "Address not acknowledged");
const QString kDataNack = centered("clRed", "Data not acknowledged");
const QString kCorrupted = centered("clRed", "Read acknowledge corrupted");
// Message collected when an empty hex field is left or its value is needed.
const QString kNotANumber = QStringLiteral("'$' is not a valid integer value");
const Script none = [](ScriptedAdapter&) {};

} // namespace

// The ctx member is a reference to rig.ctx, bound at construction after the base exists. It
// therefore sees whatever context the pointer holds later.
class QuasiTest : public QObject, test::WindowRig {
    Q_OBJECT

    std::unique_ptr<test::TestContext>& ctx = rig.ctx;

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { rig.stop(); }

    void bothWindowsStartAsTheyAreDrawn_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        // The PCF8574A menu item opens the combined window holding both the PCF8574 and the
        // PCF8574A panel. Address item n shows 40h + 2n for the PCF8574 (item 7 is 4Eh) and 70h +
        // 2n for the PCF8574A (item 6 is 7Ch).
        QTest::newRow("PCF8574") << "mnuPCF8574A"
                                 << "PCF8574 / PCF8574A 8-bit I/O Expanders"
                                 << QStringList { "rdgPCF8574=0", "rdgPCF8574A=0", "rdgPCF8574Item7=4Eh",
                                        "rdgPCF8574AItem6=7Ch", "edtRead=FF", "edtPCF8574ARead=FF", "edtWrite=FF",
                                        "edtPCF8574AWrite=FF", "bits:chbPort=FF", "bits:chbPort0=FF", "bits:chb74P=FF",
                                        "bits:chb74AP=FF", "chb74P7=P 7", "chbPort00=P 0", "chbEnabled=Auto Write Off",
                                        "chbPCF8574A=Auto Write Off", "chbReadBack=Auto Readback Off",
                                        "chbReadBackA=Auto Readback Off", "btnPCF8574ARead=Read" };
        // The PCF8575 window has separate low and high byte fields and box rows, all starting at
        // FF.
        QTest::newRow("PCF8575") << "mnuPCF8575"
                                 << "PCF8575 16-bit I/O Expander"
                                 << QStringList { "rdgPCF8575=0", "rdgPCF8575Item7=0x4E", "edtReadLow=FF",
                                        "edtReadHigh=FF", "edtWriteL=FF", "edtWriteH=FF", "bits:chbPort1=FF",
                                        "bits:chbP0=FF", "chbP17=P17", "chbPort00=P00", "chbEnabled=Auto Write Off",
                                        "btnRead=&Read", "btnPCF8575Write=&Write" };
    }
    void bothWindowsStartAsTheyAreDrawn()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        checkStart(item, caption, shown);
    }

    void panelActions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        // Turns on Auto Write and Auto Readback and empties edtWrite, so typed digits replace FF
        // instead of adding to it.
        const QStringList pcf8574On { "check chbEnabled", "check chbReadBack", "clear edtWrite" };

        // The write goes to 40h and the readback reads 41h. Bracketed bytes in the transcript were
        // read from the chip.
        QTest::newRow("PCF8574: 5A with Auto Write and Auto Readback")
            << "mnuPCF8574" << (pcf8574On + QStringList { "type edtWrite 5A" })
            << Script([](ScriptedAdapter& b) { b.queueReads({ 0x5A }); }) << "S 40 5A P S 41 [5A] P" << kOk
            << QStringList { "bits:chb74P=5A", "chb74P6=P 6", "edtRead=5A", "bits:chbPort=5A", "edtWrite=5A" }
            << QStringList();
        // The readback's bad answer replaces the write's success on the panel, and the read fields
        // keep FF.
        QTest::newRow("PCF8574: the readback's code comes last")
            << "mnuPCF8574" << (pcf8574On + QStringList { "type edtWrite 5A" })
            << Script([](ScriptedAdapter& b) { b.answerRead(0, 0x5A, 0x00); }) << "S 40 5A P S 41 [5A] P" << kCorrupted
            << QStringList { "bits:chb74P=5A", "edtRead=FF", "bits:chbPort=FF" } << QStringList();
        // Item 7 selects 4Eh. Once the address is refused, no readback runs, so 4Fh never appears.
        QTest::newRow("PCF8574: nobody at 4Eh, no readback")
            << "mnuPCF8574" << QStringList { "check chbReadBack", "pick rdgPCF8574 7", "click btnPCF8574Write" }
            << Script([](ScriptedAdapter& b) { b.setNobodyAnswers(true); }) << "S 4E* P" << kAddressNack
            << QStringList { "edtRead=FF" } << QStringList();
        // Byte 1 is the data byte after the address.
        QTest::newRow("PCF8574: a refused byte starts no readback")
            << "mnuPCF8574" << QStringList { "check chbReadBack", "click btnPCF8574Write" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(1); }) << "S 40 FF* P" << kDataNack
            << QStringList { "edtRead=FF" } << QStringList();
        // Only the PCF8574A panel's own checkboxes matter here. The PCF8574 Auto Readback is on,
        // but the PCF8574 panel stays at FF and at item 0.
        QTest::newRow("PCF8574A: 7Ch, its own Auto Write and Auto Readback")
            << "mnuPCF8574"
            << QStringList { "check chbPCF8574A", "check chbReadBackA", "check chbReadBack", "pick rdgPCF8574A 6",
                   "clear edtPCF8574AWrite", "type edtPCF8574AWrite 0F" }
            << Script([](ScriptedAdapter& b) { b.queueReads({ 0x0F }); }) << "S 7C 0F P S 7D [0F] P" << kOk
            << QStringList { "edtPCF8574ARead=0F", "bits:chbPort0=0F", "bits:chb74AP=0F", "edtRead=FF",
                   "bits:chbPort=FF", "edtWrite=FF", "bits:chb74P=FF", "rdgPCF8574=0" }
            << QStringList();
        // Typing into the PCF8574A field with its own Auto Write off sends nothing. The PCF8574A
        // Auto Readback does not follow the PCF8574 write.
        QTest::newRow("PCF8574A: the PCF8574's Auto Write writes only the PCF8574")
            << "mnuPCF8574"
            << QStringList { "check chbEnabled", "check chbReadBackA", "clear edtPCF8574AWrite",
                   "type edtPCF8574AWrite 0F", "clear edtWrite", "type edtWrite 33" }
            << none << "S 40 33 P" << kOk << QStringList { "bits:chb74AP=0F", "edtPCF8574ARead=FF" } << QStringList();
        // Item 6 reads from 7Dh, and only the PCF8574A fields take C3.
        QTest::newRow("PCF8574: reading 7Ch's neighbour leaves the other panel")
            << "mnuPCF8574" << QStringList { "pick rdgPCF8574A 6", "click btnPCF8574ARead" }
            << Script([](ScriptedAdapter& b) { b.queueReads({ 0xC3 }); }) << "S 7D [C3] P" << kOk
            << QStringList { "edtPCF8574ARead=C3", "bits:chbPort0=C3", "edtRead=FF", "bits:chbPort=FF" }
            << QStringList();
        // Clearing bit 7 of FF gives 7F, which is sent at once.
        QTest::newRow("PCF8574: a box click with Auto Write")
            << "mnuPCF8574" << QStringList { "check chbEnabled", "click chb74P7" } << none << "S 40 7F P" << kOk
            << QStringList { "edtWrite=7F", "bits:chb74P=7F" } << QStringList();
        // Leaving the field pads a single digit to two, and Auto Write sends the padded value.
        QTest::newRow("PCF8574: 7 and leaving gives 07 and writes it")
            << "mnuPCF8574" << QStringList { "check chbEnabled", "clear edtWrite", "type edtWrite 7", "leave edtWrite" }
            << none << "S 40 07 P" << kOk << QStringList { "edtWrite=07", "bits:chb74P=07" } << QStringList();
        // The field stays empty and the boxes keep the last value, FF.
        QTest::newRow("PCF8574: leaving an empty field complains and leaves it empty")
            << "mnuPCF8574" << QStringList { "check chbEnabled", "clear edtWrite", "leave edtWrite" } << none << ""
            << centered("clBlack", "") << QStringList { "edtWrite=", "bits:chb74P=FF" } << QStringList { kNotANumber };
        QTest::newRow("PCF8574: Write with an empty field sends nothing")
            << "mnuPCF8574" << QStringList { "clear edtPCF8574AWrite", "click btnPCF8574AWrite" } << none << ""
            << centered("clBlack", "") << QStringList { "edtPCF8574AWrite=" } << QStringList { kNotANumber };
        // The clicked box returns to its earlier state, so the bits still read FF.
        QTest::newRow("PCF8574: a box click on an empty field sends nothing and puts the box back")
            << "mnuPCF8574" << QStringList { "check chbEnabled", "clear edtWrite", "click chb74P3" } << none << ""
            << centered("clBlack", "") << QStringList { "edtWrite=", "bits:chb74P=FF" } << QStringList { kNotANumber };
        // failStart makes the first START fail with the given status. The panel shows that
        // status's text and no byte is sent.
        QTest::newRow("PCF8574: a START that fails")
            << "mnuPCF8574" << QStringList { "click btnPCF8574Read" }
            << Script([](ScriptedAdapter& b) { b.failStart(0, Status::SclStuckLow); }) << "S(80) P"
            << centered("clRed", "SCL stuck low") << QStringList { "edtRead=FF" } << QStringList();

        // A plus marks a read byte the window acknowledged, so a second byte follows. The first
        // byte goes to the low field and the second to the high field.
        QTest::newRow("PCF8575: read lands low byte first")
            << "mnuPCF8575" << QStringList { "click btnRead" } << Script([](ScriptedAdapter& b) {
                   b.queueReads({ 0x12, 0x34 });
               })
            << "S 41 [12+] [34] P" << kOk
            << QStringList { "edtReadLow=12", "bits:chbPort0=12", "edtReadHigh=34", "bits:chbPort1=34" }
            << QStringList();
        // After the first byte the read stops, and neither field changes.
        QTest::newRow("PCF8575: a first byte left with 0x80 ends the read")
            << "mnuPCF8575" << QStringList { "click btnRead" }
            << Script([](ScriptedAdapter& b) { b.answerRead(0, 0x12, 0x80); }) << "S 41 [12+] P" << kCorrupted
            << QStringList { "edtReadLow=FF", "edtReadHigh=FF" } << QStringList();
        // Item 2 selects 44h, and the low field goes out first.
        QTest::newRow("PCF8575: write sends low then high")
            << "mnuPCF8575"
            << QStringList { "set edtWriteL A5", "set edtWriteH 3C", "pick rdgPCF8575 2", "click btnPCF8575Write" }
            << none << "S 44 A5 3C P" << kOk << QStringList { "bits:chbP0=A5", "bits:chbP1=3C" } << QStringList();
        // The refused low byte ends the transaction, so the high byte is never sent.
        QTest::newRow("PCF8575: a refused low byte keeps the high byte back")
            << "mnuPCF8575" << QStringList { "click btnPCF8575Write" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(1); }) << "S 40 FF* P" << kDataNack << QStringList()
            << QStringList();
        // The high field was set to 3C beforehand, so the Auto Write on leaving sends FF and then
        // 3C.
        QTest::newRow("PCF8575: 1 and leaving gives FF and writes both bytes")
            << "mnuPCF8575"
            << QStringList { "set edtWriteH 3C", "check chbEnabled", "clear edtWriteL", "type edtWriteL 1",
                   "leave edtWriteL" }
            << none << "S 40 FF 3C P" << kOk << QStringList { "edtWriteL=FF" } << QStringList();
        // chbP10 is bit 0 of the high byte: FF becomes FE, and the low byte FF is sent with it.
        QTest::newRow("PCF8575: an upper box click with Auto Write")
            << "mnuPCF8575" << QStringList { "check chbEnabled", "click chbP10" } << none << "S 40 FF FE P" << kOk
            << QStringList { "edtWriteH=FE", "bits:chbP1=FE" } << QStringList();
        // A 16-bit write needs both fields, so the empty high field blocks it and raises the
        // message. The low boxes still take 12.
        QTest::newRow("PCF8575: Auto Write while the other field is empty sends nothing")
            << "mnuPCF8575"
            << QStringList { "check chbEnabled", "clear edtWriteH", "clear edtWriteL", "type edtWriteL 12" } << none
            << "" << centered("clBlack", "") << QStringList { "edtWriteL=12", "bits:chbP0=12" }
            << QStringList { kNotANumber };
    }
    void panelActions()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, steps);
        QFETCH(Script, script);
        QFETCH(QString, transcript);
        QFETCH(QString, panel);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        runRow(item, script, steps, transcript, panel, shown);
        // Rows with no complaint expect an empty list.
        QCOMPARE(WindowRig::messages(), messages);
        // Whatever happened, the boxes can be clicked again.
        for (const char* group : { "grb8574", "grb8574A", "pnlHigh", "pnlLow" })
            if (auto* g = w->findChild<QWidget*>(QString::fromLatin1(group)))
                QVERIFY2(g->isEnabled(), group);
    }

    // While a transaction of the PCF8574 window runs, both Write buttons ignore
    // clicks; the PCF8575's buttons ignore only themselves.
    void buttonsIgnoredWhileATransactionRuns_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("transcript");
        // Transcripts hold only the running transaction, because the second click adds nothing.
        // The default PCF8574A item is 70h, hence S 70 in the write row.
        QTest::newRow("PCF8574 read, other panel's Write") << "mnuPCF8574"
                                                           << "btnPCF8574Read"
                                                           << "btnPCF8574AWrite"
                                                           << "S 41 [FF] P";
        QTest::newRow("PCF8574 write, other panel's Write") << "mnuPCF8574"
                                                            << "btnPCF8574AWrite"
                                                            << "btnPCF8574Write"
                                                            << "S 70 FF P";
        QTest::newRow("PCF8575 write, Write") << "mnuPCF8575"
                                              << "btnPCF8575Write"
                                              << "btnPCF8575Write"
                                              << "S 40 FF FF P";
        // With no read queued, the scripted bus answers FF for both bytes.
        QTest::newRow("PCF8575 read, Read") << "mnuPCF8575"
                                            << "btnRead"
                                            << "btnRead"
                                            << "S 41 [FF+] [FF] P";
    }
    void buttonsIgnoredWhileATransactionRuns()
    {
        QFETCH(QString, item);
        QFETCH(QString, running);
        QFETCH(QString, clicked);
        QFETCH(QString, transcript);
        open(qPrintable(item));
        // once limits the extra click to the first bus event. The click lands while the
        // transaction is under way and is not repeated by later events.
        bool once = false;
        // The lambda captures once and clicked by reference, and both live until this test
        // function returns.
        ctx->adapter.onEvent = [&](const std::string&) {
            if (!once) {
                once = true;
                test::runStep(w, QStringLiteral("click ") + clicked);
            }
        };
        // Starts the transaction whose first bus event triggers the second click.
        test::runStep(w, QStringLiteral("click ") + running);
        QCOMPARE(bus(), transcript);
    }

    // ---- on the simulated bus ----

    void theChipsReadBackWhatWasWrittenAndWhatTheOutsideDrives()
    {
        // Opens the window on the simulated bus, which holds a PCF8574 at 40h and a PCF8574A at
        // 70h, as the checks below confirm.
        open("mnuPCF8574", true);
        // The PCF8574 write at 40h is followed by its readback, which returns the written 5A.
        test::runSteps(w,
            { "check chbReadBack", "set edtWrite 5A", "click btnPCF8574Write", "pick rdgPCF8574A 3",
                "set edtPCF8574AWrite 81", "click btnPCF8574AWrite", "click btnPCF8574ARead" });
        test::compareShown(w, { "edtRead=5A", "bits:chbPort=5A" });
        // The PCF8574A panel reached nothing at 76h: the window's chip sits at 70h.
        QCOMPARE(ctx->panel0(), kAddressNack);
        QCOMPARE(ctx->simulated->bus().entryAt(0x40)->model, "PCF8574");
        QCOMPARE(ctx->simulated->bus().entryAt(0x70)->model, "PCF8574A");

        // Launching the PCF8575 item replaces w. Afterwards the entry at 40h reports a PCF8575, so
        // the simulated bus follows the open window.
        w = rig.frame->launch(QStringLiteral("mnuPCF8575"));
        test::runSteps(w, { "set edtWriteL 0F", "set edtWriteH F0", "click btnPCF8575Write", "click btnRead" });
        // The 16-bit chip returns both written bytes, low then high.
        test::compareShown(w, { "edtReadLow=0F", "edtReadHigh=F0", "bits:chbPort1=F0" });
        QCOMPARE(ctx->simulated->bus().entryAt(0x40)->model, "PCF8575");
    }
};

QTEST_MAIN(QuasiTest)
#include "quasi_test.moc"

// The PCK2001/PCK2001M clock buffer window against the scripted bus and on the
// simulated board.
#include "bus/sim/pck2001.h"
#include "devices/pck2001/pck2001_window.h"
#include "panel_steps.h"

#include <QtTest>

using namespace tw;
using test::centered;

namespace {

// Panel text expected after a transaction ends without error. `centered` takes the colour name and
// the message.
const QString kOk = centered("clGreen", "Transmission successful");
// Panel expected when no transaction ran: black with empty text.
const QString kNothing = centered("clBlack", "");
// Script for rows that leave the scripted adapter as it starts.
const Script none = [](ScriptedAdapter&) {};

} // namespace

// Gets setUp, rig, w, open, checkStart, runCurrentRow and bus from test::WindowRig. Each test
// works on the window held in w.
class Pck2001Test : public QObject, test::WindowRig {
    Q_OBJECT

private slots:
    // initTestCase runs once before every test, so one rig serves the whole class. cleanup stops
    // it after each test function.
    void initTestCase() { setUp(); }
    void cleanup() { rig.stop(); }

    void startsWithEveryOutputInactive()
    {
        // Every output starts cleared, so all three status bytes read 00, and the plain PCK2001 is
        // selected.
        checkStart("mnuPCK2001", "PCK2001(M) Clock Buffer",
            { "sttByte0=00", "sttByte1=00", "sttByte2=00", "BUF_OUT0=BUF_OUT0: Inactive",
                "BUF_OUT17=BUF_OUT17: Inactive", "cmbDeviceSelect=PCK2001", "chbAuto=Auto Write Off" });
        // BUF_OUT7 is one of the outputs the PCK2001M disables (4 to 11), so finding it enabled
        // confirms the PCK2001 layout.
        QVERIFY(test::control(w, "BUF_OUT7")->isEnabled());
    }

    void outputs_data()
    {
        // Columns, in the order each row fills them: menu item, steps, adapter script, expected
        // bus transcript, panel text, shown controls.
        test::addRowColumns();

        // Output n sits in byte n/8 at bit n%8: BUF_OUT0 gives byte 0 = 01, and BUF_OUT15 gives
        // byte 1 bit 7 = 80. Each write is address D2, then 00 03, then the three bytes. Auto
        // Write sends one block per click.
        QTest::newRow("BUF_OUT0 then BUF_OUT15 with Auto Write, one block each")
            << "mnuPCK2001" << QStringList { "check chbAuto", "click BUF_OUT0", "click BUF_OUT15" } << none
            << "S D2 00 03 01 00 00 P S D2 00 03 01 80 00 P" << kOk
            << QStringList { "sttByte0=01", "sttByte1=80", "BUF_OUT0=BUF_OUT0: Active", "BUF_OUT15=BUF_OUT15: Active" };
        // BUF_OUT17 is bit 7 of byte 2 (80) and BUF_OUT16 is bit 6 (40). With Auto Write off, a
        // click only changes the window.
        QTest::newRow("BUF_OUT17 and BUF_OUT16 are the top bits of byte 2, nothing sent without Auto Write")
            << "mnuPCK2001" << QStringList { "click BUF_OUT17" } << none << "" << kNothing
            << QStringList { "sttByte2=80", "BUF_OUT17=BUF_OUT17: Active" };
        QTest::newRow("BUF_OUT16 alone") << "mnuPCK2001" << QStringList { "click BUF_OUT16" } << none << ""
                                         << kNothing << QStringList { "sttByte2=40" };
        // Two clicks return bit 1 of byte 1 to 0, and Write All then sends all three bytes as 00.
        QTest::newRow("an output switched off again")
            << "mnuPCK2001" << QStringList { "click BUF_OUT9", "click BUF_OUT9", "click btnWriteAll" } << none
            << "S D2 00 03 00 00 00 P" << kOk << QStringList { "sttByte1=00", "BUF_OUT9=BUF_OUT9: Inactive" };
        // Enable All gives FF FF C0. The PCK2001M then clears outputs 4 to 11, leaving 0F F0 C0.
        QTest::newRow("switching to the PCK2001M with everything on sends nothing")
            << "mnuPCK2001" << QStringList { "click btnEnableAll", "pick cmbDeviceSelect 1" } << none << ""
            << kNothing << QStringList { "sttByte0=0F", "sttByte1=F0", "sttByte2=C0", "BUF_OUT4=BUF_OUT4: Inactive" };
        QTest::newRow("Enable All on a PCK2001M with Auto Write sends once")
            << "mnuPCK2001M" << QStringList { "check chbAuto", "click btnEnableAll" } << none
            << "S D2 00 03 0F F0 C0 P" << kOk << QStringList { "sttByte0=0F", "sttByte1=F0", "sttByte2=C0" };
        // Byte 2 reads C0, not FF, because only BUF_OUT16 and BUF_OUT17 live there.
        QTest::newRow("Enable All on a PCK2001 with Auto Write off sends nothing")
            << "mnuPCK2001" << QStringList { "click btnEnableAll" } << none << "" << kNothing
            << QStringList { "sttByte0=FF", "sttByte1=FF", "sttByte2=C0" };
        QTest::newRow("Disable All with Auto Write sends once")
            << "mnuPCK2001" << QStringList { "click btnEnableAll", "check chbAuto", "click btnDisableAll" } << none
            << "S D2 00 03 00 00 00 P" << kOk << QStringList { "sttByte0=00", "sttByte2=00" };
        // refuseByte counts from the address as byte 0, and a star after a byte in the transcript
        // marks it as refused. The failed click still leaves bit 3 set in byte 0 (08).
        QTest::newRow("a buffer that does not answer D2: code 1 and Auto Write off")
            << "mnuPCK2001" << QStringList { "check chbAuto", "click BUF_OUT3" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(0); }) << "S D2* P"
            << centered("clRed", "Address not acknowledged")
            << QStringList { "chbAuto=Auto Write Off", "sttByte0=08" };
        // Byte 3 is the first output byte (08), and the transaction stops there.
        QTest::newRow("a refused byte: code 2 and Auto Write off")
            << "mnuPCK2001" << QStringList { "check chbAuto", "click BUF_OUT3" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(3); }) << "S D2 00 03 08* P"
            << centered("clRed", "Data not acknowledged") << QStringList { "chbAuto=Auto Write Off" };
        // Byte 2 is the 03 after 00, so the write ends before any output byte is sent.
        QTest::newRow("a failed Write All also switches Auto Write off")
            << "mnuPCK2001" << QStringList { "check chbAuto", "click btnWriteAll" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(2); }) << "S D2 00 03* P"
            << centered("clRed", "Data not acknowledged") << QStringList { "chbAuto=Auto Write Off" };
    }
    void outputs()
    {
        runCurrentRow();
    }

    // The other menu item, clicked while the window is open, changes the
    // variant there; the missing outputs come back enabled but unchecked.
    void eitherMenuItemChoosesTheVariantOfAnOpenWindow()
    {
        open("mnuPCK2001");
        test::runSteps(w, { "check chbAuto", "click btnEnableAll" });
        // Discards the writes made so far, so the empty transcript at the end covers only the two
        // menu launches.
        rig.ctx->adapter.reset();
        // Launching the item of an already open window returns that same window instead of a
        // second one.
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuPCK2001M")), w);
        // The bytes already show the PCK2001M masking, and Auto Write stays on.
        test::compareShown(w, { "cmbDeviceSelect=PCK2001M", "sttByte0=0F", "sttByte1=F0", "chbAuto=Auto Write On" });
        for (int n = 4; n <= 11; ++n)
            QVERIFY(!test::control(w, QStringLiteral("BUF_OUT%1").arg(n))->isEnabled());
        QVERIFY(test::control(w, "BUF_OUT12")->isEnabled());
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuPCK2001")), w);
        QVERIFY(test::control(w, "BUF_OUT4")->isEnabled());
        // Switching back does not restore the outputs cleared for the PCK2001M: BUF_OUT4 is
        // enabled again but Inactive, and byte 0 stays 0F.
        test::compareShown(w, { "cmbDeviceSelect=PCK2001", "sttByte0=0F", "BUF_OUT4=BUF_OUT4: Inactive" });
        // Neither variant change put anything on the bus, even with Auto Write on.
        QCOMPARE(bus(), QString());
    }

    void theSimulatedBufferFollowsTheWindow()
    {
        // The true argument runs the window on the simulated board, which is queried below through
        // ctx().simulated.
        open("mnuPCK2001M", true);
        test::runSteps(w, { "click btnEnableAll", "click BUF_OUT17", "click btnWriteAll" });
        // dynamic_cast yields null if the chip at D2 is missing or is not a sim::Pck2001. The
        // QVERIFY stops the test before the pointer is used.
        auto* chip = dynamic_cast<sim::Pck2001*>(ctx().simulated->bus().chipAt(0xD2));
        QVERIFY(chip);
        QCOMPARE(ctx().panel0(), kOk);
        // After Enable All on the PCK2001M, the chip holds 0F and F0, matching the window's bytes.
        QCOMPARE(int(chip->enables(0)), 0x0F);
        QCOMPARE(int(chip->enables(1)), 0xF0);
        // Clicking BUF_OUT17 after Enable All switched only that output off, so output 16 stays
        // on.
        QVERIFY(chip->outputEnabled(16));
        QVERIFY(!chip->outputEnabled(17));
    }
};

QTEST_MAIN(Pck2001Test)
#include "pck2001_test.moc"

// The multiplexer and switch windows, against the scripted bus and end to end
// on the simulated board with chips behind the channels.
#include "devices/pca9544/pca9544.h"
#include "panel_steps.h"
#include "shell/main_window.h"
#include "support/frame_rig.h"

#include <QtTest>
#include <functional>

using namespace tw;
using test::centered;

namespace {

// The status panel text and colour expected after any transfer that succeeds.
const QString kOk = centered("clGreen", "Transmission successful");
// A script that adds no answers.
const Script none = [](ScriptedAdapter&) {};
// The bytes are captured by value, so the script can run after the caller's vector is gone.
Script reads(std::vector<std::uint8_t> bytes)
{
    return [bytes](ScriptedAdapter& b) { b.queueReads(bytes); };
}

} // namespace

// Inherits the rig privately. ctx aliases the rig's context, so the helpers and the tests reach
// the adapter and the simulated board through a single name.
class MuxTest : public QObject, test::WindowRig {
    Q_OBJECT

    std::unique_ptr<test::TestContext>& ctx = rig.ctx;

    // Gives the model name of the chip the simulated bus places at the address, or an empty string
    // if none is placed there.
    QString modelAt(std::uint8_t address) const
    {
        const auto* entry = ctx->simulated->bus().entryAt(address);
        return entry ? QString::fromStdString(entry->model) : QString();
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { rig.stop(); }

    // One row per window: the menu item that opens it, its caption (the multiplexers' caption
    // starts with a space) and the start texts of its panels.
    void bothWindowsStartWithTheirPanelsAtTheirAddresses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("multiplexers") << "mnuPCA9544"
                                      << " PCA9540 / PCA9542 / PCA9544 I²C Multiplexers"
                                      << QStringList { "txtAddress=0xE0", "cmbPCA9542Address=0xE0",
                                             "cmbPCA9544Address=0xE0", "edtPCA9540Control=00", "edtPCA9544Control=00",
                                             "rdg9540ChannelSelect=0", "rdg9544ChannelSelect=0",
                                             "rdg9544ChannelSelectItem4=Channel 3",
                                             "rdg9542ChannelSelectItem2=Channel 1", "bits:chbPCA9544Int=00",
                                             "chbPCA9542Int1=Channel 1", "chbPCA9540Auto=Auto Write Off",
                                             "btnPCA9542Write=Write" };
        QTest::newRow("switches") << "mnuPCA9548"
                                  << "PCA9543A / PCA9545A / PCA9546A / PCA9548A / PCA9549 Switches"
                                  << QStringList { "cmbPCA9543Address=0xE4", "cmbPCA9545Address=0xE0",
                                         "cmbPCA9548Address=0xE0", "edtPCA9548Control=00", "bits:chb9548ch=00",
                                         "chb9548ch7=Channel 7", "chb9543Int0=Channel 0",
                                         "chbPCA9546Auto=Auto Write Off", "grbPCA9548=PCA9548/PCA9549" };
    }
    // The PCA9543 panel has only channels 0 and 1, and the PCA9542 only two interrupt boxes, so
    // the boxes for a third channel must not exist.
    void bothWindowsStartWithTheirPanelsAtTheirAddresses()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        checkStart(item, caption, shown);
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("chb9543ch2"))); // two channels only
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("chbPCA9542Int2")));
    }

    // Unlike the LM75A rows, each row here names the menu item that opens its window.
    void panelActions_data()
    {
        test::addRowColumns();

        // Item k of a multiplexer choice, for k of 1 or more, is Channel k-1 and writes 0x04 |
        // (k-1), while item 0 writes 0x00. Channel 2 therefore gives 0x06, and the PCA9542 panel
        // is left unchanged.
        QTest::newRow("PCA9544 Channel 2 with Auto Write")
            << "mnuPCA9540" << QStringList { "check chbPCA9544Auto", "pick rdg9544ChannelSelect 3" } << none
            << "S E0 06 P" << kOk << QStringList { "edtPCA9544Control=06", "edtPCA9542Control=00" };
        // Address item 3 is 0xE6. Auto Write is checked on the PCA9544 panel only, so the PCA9542
        // change is just shown and the panel stays blank.
        QTest::newRow("PCA9542 Channel 0 waits for Write, at 0xE6")
            << "mnuPCA9540"
            << QStringList { "pick cmbPCA9542Address 3", "pick rdg9542ChannelSelect 1", "check chbPCA9544Auto" } << none
            << "" << centered("clBlack", "") << QStringList { "edtPCA9542Control=04" };
        QTest::newRow("PCA9542 Write sends the display")
            << "mnuPCA9540"
            << QStringList { "pick cmbPCA9542Address 3", "pick rdg9542ChannelSelect 2", "click btnPCA9542Write" }
            << none << "S E6 05 P" << kOk << QStringList { "edtPCA9542Control=05" };
        QTest::newRow("PCA9540 No channel again")
            << "mnuPCA9540"
            << QStringList { "check chbPCA9540Auto", "pick rdg9540ChannelSelect 2", "pick rdg9540ChannelSelect 0" }
            << none << "S E0 05 P S E0 00 P" << kOk << QStringList { "edtPCA9540Control=00" };
        // 0x35 has low bits 101, so its channel is 1 (item 2). Bits 4 and 5 are set, which gives
        // interrupts 0 and 1, shown as 03. The read goes to 0xE1.
        QTest::newRow("PCA9542 read 35: channel 1, both interrupts")
            << "mnuPCA9540" << QStringList { "click btnPCA9542Read" } << reads({ 0x35 }) << "S E1 [35] P" << kOk
            << QStringList { "edtPCA9542Control=35", "rdg9542ChannelSelect=2", "bits:chbPCA9542Int=03" };
        QTest::newRow("PCA9540 read 06: the last item")
            << "mnuPCA9540" << QStringList { "click btnPCA9540Read" } << reads({ 0x06 }) << "S E1 [06] P" << kOk
            << QStringList { "edtPCA9540Control=06", "rdg9540ChannelSelect=2" };
        // Bit 2 of 0x03 is clear, so no channel is selected and the radio group goes back to item
        // 0.
        QTest::newRow("PCA9540 read 03: no channel")
            << "mnuPCA9540" << QStringList { "pick rdg9540ChannelSelect 1", "click btnPCA9540Read" } << reads({ 0x03 })
            << "S E1 [03] P" << kOk << QStringList { "edtPCA9540Control=03", "rdg9540ChannelSelect=0" };
        // 0xA7 has low bits 111, so its channel is 3 (item 4). Bits 5 and 7 are set, which gives
        // interrupts 1 and 3, shown as 0A.
        QTest::newRow("PCA9544 read A7 never writes: channel 3, interrupts 1 and 3")
            << "mnuPCA9540" << QStringList { "check chbPCA9544Auto", "click btnPCA9544Read" } << reads({ 0xA7 })
            << "S E1 [A7] P" << kOk
            << QStringList { "edtPCA9544Control=A7", "rdg9544ChannelSelect=4", "bits:chbPCA9544Int=0A" };
        // The bad read leaves the display as it was picked: item 2 with control 05 and no
        // interrupts.
        QTest::newRow("PCA9544 read with a bad status changes nothing")
            << "mnuPCA9540" << QStringList { "pick rdg9544ChannelSelect 2", "click btnPCA9544Read" }
            << Script([](ScriptedAdapter& b) { b.answerRead(0, 0xF7, 0x00); }) << "S E1 [F7] P"
            << centered("clRed", "Read acknowledge corrupted")
            << QStringList { "edtPCA9544Control=05", "rdg9544ChannelSelect=2", "bits:chbPCA9544Int=00" };
        // Index 1 is the control byte 07. After the refusal the display keeps the chosen Channel
        // 3.
        QTest::newRow("PCA9544 a refused write keeps what was chosen")
            << "mnuPCA9540" << QStringList { "check chbPCA9544Auto", "pick rdg9544ChannelSelect 4" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(1); }) << "S E0 07* P"
            << centered("clRed", "Data not acknowledged")
            << QStringList { "edtPCA9544Control=07", "rdg9544ChannelSelect=4" };

        // Each box click sends the whole channel mask: first 0x80, then 0x80 | 0x01 = 0x81.
        QTest::newRow("PCA9548 channel 7 then channel 0 with Auto Write")
            << "mnuPCA9548" << QStringList { "check chbPCA9548Auto", "click chb9548ch7", "click chb9548ch0" } << none
            << "S E0 80 P S E0 81 P" << kOk << QStringList { "edtPCA9548Control=81", "bits:chb9548ch=81" };
        // The low nibble of 0xA5 gives channels 05 and the high nibble gives interrupts 0A. Adding
        // channel 1 makes channels 07, and the write keeps the read flag bits, giving A7.
        QTest::newRow("PCA9545 read A5, then channel 1 keeps the flags read")
            << "mnuPCA9545" << QStringList { "click btnPCA9545Read", "check chbPCA9545Auto", "click chb9545ch1" }
            << reads({ 0xA5 }) << "S E1 [A5] P S E0 A7 P" << kOk
            << QStringList { "edtPCA9545Control=A7", "bits:chb9545ch=07", "bits:chb9545Int=0A" };
        // Each click writes the full mask again: 02, then 03, then 01 after channel 1 is cleared.
        QTest::newRow("PCA9543 at 0xE4: both channels, then one off")
            << "mnuPCA9543"
            << QStringList { "check chbPCA9543Auto", "click chb9543ch1", "click chb9543ch0", "click chb9543ch1" }
            << none << "S E4 02 P S E4 03 P S E4 01 P" << kOk << QStringList { "edtPCA9543Control=01" };
        QTest::newRow("PCA9543 read 33: channels and interrupts of two")
            << "mnuPCA9543" << QStringList { "click btnPCA9543Read" } << reads({ 0x33 }) << "S E5 [33] P" << kOk
            << QStringList { "bits:chb9543ch=03", "bits:chb9543Int=03", "edtPCA9543Control=33" };
        // Channels 3 and 2 give 0x0C, which is sent only when Write is clicked. Address item 7 is
        // 0xE0 + 2*7 = 0xEE.
        QTest::newRow("PCA9546 boxes without Auto Write, then Write at 0xEE")
            << "mnuPCA9546"
            << QStringList { "click chb9546ch3", "click chb9546ch2", "pick cmbPCA9546Address 7",
                   "click btnPCA9546Write" }
            << none << "S EE 0C P" << kOk << QStringList { "edtPCA9546Control=0C" };
        // Index 0 is the address byte itself, and the boxes keep channel 2 anyway.
        QTest::newRow("PCA9546 a refused write keeps the boxes")
            << "mnuPCA9546" << QStringList { "check chbPCA9546Auto", "click chb9546ch2" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(0); }) << "S E0* P"
            << centered("clRed", "Address not acknowledged")
            << QStringList { "bits:chb9546ch=04", "edtPCA9546Control=04" };
        // The transcript shows the failed START with its status in parentheses, and the control
        // field stays 00.
        QTest::newRow("PCA9548 a START that fails")
            << "mnuPCA9548" << QStringList { "click btnPCA9548Read" }
            << Script([](ScriptedAdapter& b) { b.failStart(0, Status::SdaStuckLow); }) << "S(08) P"
            << centered("clRed", "SDA stuck low") << QStringList { "edtPCA9548Control=00" };
    }
    void panelActions()
    {
        runCurrentRow();
    }

    // All the switch menu items open this one window. Relaunching from any of them returns it with
    // the panels as they were left, and the only traffic is the single Auto Write from the channel
    // 2 click.
    void launchingFromAnotherItemChangesNothingInTheWindow()
    {
        open("mnuPCA9543");
        test::runSteps(w, { "check chbPCA9545Auto", "click chb9545ch2", "pick cmbPCA9546Address 5" });
        for (const char* item : { "mnuPCA9545", "mnuPCA9546", "mnuPCA9548", "mnuPCA9549" })
            QCOMPARE(rig.frame->launch(QString::fromLatin1(item)), w);
        test::compareShown(w,
            { "edtPCA9545Control=04", "bits:chb9545ch=04", "chbPCA9545Auto=Auto Write On", "cmbPCA9546Address=0xEA",
                "cmbPCA9543Address=0xE4" });
        QCOMPARE(bus(), QStringLiteral("S E0 04 P"));
    }

    // ---- on the simulated bus ----

    // Panels sharing 0xE0 find the chip of the menu item clicked there; a chip
    // set aside keeps its register and comes back with it.
    void theMenuItemClickedChoosesTheChipAtASharedAddress()
    {
        // Opening PCA9542 on the simulated board puts a PCA9542A at 0xE0 and leaves the other
        // chips, such as the PCA9554 at 0x40, in place.
        open("mnuPCA9542", true);
        QCOMPARE(modelAt(0xE0), QStringLiteral("PCA9542A"));
        QCOMPARE(modelAt(0x40), QStringLiteral("PCA9554")); // the default board is otherwise as it was
        // Channel 1 (item 2) writes 0x05 to the PCA9542A.
        test::runSteps(w, { "pick rdg9542ChannelSelect 2", "click btnPCA9542Write" });
        // Relaunching from PCA9544 puts a PCA9544A at 0xE0, which reads back 00. Going back to
        // PCA9542 returns the PCA9542A with its 05.
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuPCA9544")), w);
        QCOMPARE(modelAt(0xE0), QStringLiteral("PCA9544A"));
        test::runSteps(w, { "click btnPCA9544Read" });
        test::compareShown(w, { "edtPCA9544Control=00" });
        rig.frame->launch(QStringLiteral("mnuPCA9542"));
        test::runSteps(w, { "click btnPCA9542Read" });
        test::compareShown(w, { "edtPCA9542Control=05", "rdg9542ChannelSelect=2" });

        // The PCA9549 item puts a PCA9549 at 0xE0 beside the PCA9543A at 0xE4. Channel 6 is
        // written as 0x40 and read back as the same value.
        DeviceWindow* switches = rig.frame->launch(QStringLiteral("mnuPCA9549"));
        QCOMPARE(modelAt(0xE0), QStringLiteral("PCA9549"));
        QCOMPARE(modelAt(0xE4), QStringLiteral("PCA9543A"));
        activate(switches);
        test::runSteps(w, { "click chb9548ch6", "click btnPCA9548Write", "click btnPCA9548Read" });
        test::compareShown(w, { "edtPCA9548Control=40" });
    }

    // Choosing "Channel 2" and reading 4Eh in the PCF8574 window shows F2, the
    // pins of the PCF8574 behind channel 2; with no channel nothing answers
    // there, also after the PCF8574 window has been used again.
    void aChipBehindAChannelIsReachedOnlyThroughIt()
    {
        open("mnuPCA9544", true);
        DeviceWindow* mux = w;
        // Channel 2 (item 3) is written at once, connecting the PCF8574 behind it.
        test::runSteps(w, { "check chbPCA9544Auto", "pick rdg9544ChannelSelect 3" });
        DeviceWindow* expanders = rig.frame->launch(QStringLiteral("mnuPCF8574"));
        w = expanders;
        // Item 7 addresses the expander at 0x4E, which reads F2 through channel 2.
        test::runSteps(w, { "pick rdgPCF8574 7", "click btnPCF8574Read" });
        QCOMPARE(ctx->panel0(), kOk);
        test::compareShown(w, { "edtRead=F2", "bits:chbPort=F2" });

        activate(mux);
        test::runSteps(w, { "pick rdg9544ChannelSelect 0" });
        activate(expanders);
        // Clearing the transcript leaves only the next read to compare.
        ctx->adapter.clearTranscript();
        test::runSteps(w, { "click btnPCF8574Read" });
        // With no channel selected, the address 0x4F is refused and the last value read stays
        // shown.
        QCOMPARE(bus(), QStringLiteral("S 4F* P"));
        QCOMPARE(ctx->panel0(), centered("clRed", "Address not acknowledged"));
        test::compareShown(w, { "edtRead=F2" });

        // A switch connects two channels at once: their pins read ANDed.
        DeviceWindow* switches = rig.frame->launch(QStringLiteral("mnuPCA9545"));
        w = switches;
        // Channels 1 and 2 are both connected, and the read gives F0.
        test::runSteps(w, { "check chbPCA9545Auto", "click chb9545ch1", "click chb9545ch2" });
        activate(expanders);
        test::runSteps(w, { "click btnPCF8574Read" });
        test::compareShown(w, { "edtRead=F0" });
    }
};

QTEST_MAIN(MuxTest)
#include "mux_test.moc"

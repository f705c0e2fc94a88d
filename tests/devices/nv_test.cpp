// The non-volatile register window against the scripted bus, and end to end on
// the simulated board where the menu item chooses the chip at a shared address.
#include "bus/sim/nv_register.h"
#include "devices/pca8550/pca8550.h"
#include "panel_steps.h"

#include <QtTest>

using namespace tw;
using test::centered;

namespace {

// The panel-0 text `runRow` expects after a successful transfer.
const QString kOk = centered("clGreen", "Transmission successful");
// The panel-0 text expected when no transfer is attempted, as for an empty field or Auto Write
// off.
const QString kNothing = centered("clBlack", "");
// A script for rows whose bus needs nothing queued.
const Script none = [](ScriptedAdapter&) {};
// The lambda captures the bytes by value, so the script still owns them when a row runs it later.
Script reads(std::vector<std::uint8_t> bytes)
{
    return [bytes](ScriptedAdapter& b) { b.queueReads(bytes); };
}

} // namespace

// Drives the window that shows all four non-volatile chip panels, using scripted answers and, at
// the end, the simulated board.
class NvTest : public QObject, test::WindowRig {
    Q_OBJECT

    [[nodiscard]] bool checked(const char* name) const
    {
        return test::control<QCheckBox>(w, QString::fromLatin1(name))->isChecked();
    }
    QString modelAt(std::uint8_t address) const
    {
        // Dereferences the simulated bus, so it is only usable after `open` with simulated set to
        // true. An address with no entry gives an empty string.
        const auto* entry = ctx().simulated->bus().entryAt(address);
        return entry ? QString::fromStdString(entry->model) : QString();
    }

private slots:
    void initTestCase() { setUp(); }
    void cleanup() { rig.stop(); }

    void startsWithAllFourPanels()
    {
        // The PCA8550 address is a hex text field starting at 9C, while the other three chips pick
        // from combos starting at 0x98.
        checkStart("mnuPCA9560", "PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers",
            { "edtPCA8550Address=9C", "cmbPCA9559Address=0x98", "cmbPCA9560Address=0x98", "cmbPCA9561Address=0x98",
                "edt8550Data=00", "edt9559Data=00", "edtEE0=FF", "edtEE3=FF", "edt9560EE1=FF",
                "cmbSpecial=MUX_IN or non-volatile Register 0", "cmbPCa9560Special=MUX_OUT from EEPROM 0",
                "chb8550AutoWrite=Auto Write Off", "chb9559AutoWrite=Auto Write Off", "chbLatchA=Non-muxed data",
                "chbPCA9559_F=Non-muxed data", "btnReadEEPROM3=Read EE3", "btnEEPROMall=Write All",
                "grbPCA9561=PCA9561" });
        // The PCA8550 data field only displays; the boxes and reads set it.
        QVERIFY(test::control<QLineEdit>(w, "edt8550Data")->isReadOnly());
    }

    void panelActions_data()
    {
        test::addRowColumns(false);

        // Each click with Auto Write on sends one byte to 9C with no pointer byte. The value
        // accumulates: Mux Data C gives 04, and Latch A adds 0x10 to make 14.
        QTest::newRow("PCA8550 Auto Write: Mux Data C, then Non-muxed data")
            << QStringList { "check chb8550AutoWrite", "click chbMuxDataC", "click chbLatchA" } << none
            << "S 9C 04 P S 9C 14 P" << kOk
            << QStringList { "edt8550Data=14", "chb8550AutoWrite=Automatic Write On" };
        // The address combo steps by 2 from 0x98, so index 3 is 0x9E. F is 0x20 and A is 0x01,
        // giving 21, and the PCA8550 field stays 00.
        QTest::newRow("PCA9559 boxes wait for Write, at 0x9E")
            << QStringList { "pick cmbPCA9559Address 3", "click chbPCA9559_F", "click chbPCA9559_A",
                   "click btnPCA9559Write" }
            << none << "S 9E 21 P" << kOk << QStringList { "edt9559Data=21", "edt8550Data=00" };
        // A 0x00 status on the read answer is reported as corrupted. The field keeps 01, which the
        // unsent Mux Data A click set.
        QTest::newRow("PCA8550 a read with a bad status changes nothing")
            << QStringList { "click chbMuxDataA", "click btn8550Read" }
            << Script([](ScriptedAdapter& b) { b.answerRead(0, 0x1F, 0x00); }) << "S 9D [1F] P"
            << centered("clRed", "Read acknowledge corrupted") << QStringList { "edt8550Data=01" };
        // The address byte is refused, so no pointer is written, and the field shows FF in place
        // of the 12 typed there.
        QTest::newRow("PCA9561 Read EE2 refused: code 1 and FF")
            << QStringList { "set edtEE2 12", "click btnReadEEPROM2" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(0); }) << "S 98* P"
            << centered("clRed", "Address not acknowledged") << QStringList { "edtEE2=FF" };
        QTest::newRow("PCA9561 Read EE1 at 0x9A")
            << QStringList { "pick cmbPCA9561Address 1", "click btnReadEEPROM1" } << reads({ 0x2C })
            << "S 9A 01 Sr 9B [2C] P" << kOk << QStringList { "edtEE1=2C" };
        // A plus marks a byte the master acknowledged to ask for more. The bad status on the third
        // byte ends Read All: the first two fields are filled, and EE2 and EE3 keep 11.
        QTest::newRow("PCA9561 Read All: the third byte's status is wrong")
            << QStringList { "set edtEE0 11", "set edtEE1 11", "set edtEE2 11", "set edtEE3 11", "click btnReadEEPROM" }
            << Script([](ScriptedAdapter& b) {
                   b.queueReads({ 0xA0, 0xA1 });
                   b.answerRead(2, 0xA2, 0x80);
               })
            << "S 98 00 Sr 99 [A0+] [A1+] [A2+] P" << centered("clRed", "Read acknowledge corrupted")
            << QStringList { "edtEE0=A0", "edtEE1=A1", "edtEE2=11", "edtEE3=11" };
        // The last byte of a read has no plus, because the master reads no further.
        QTest::newRow("PCA9560 Read All") << QStringList { "click btnReadPCA9560" } << reads({ 0x05, 0x3A })
                                          << "S 98 00 Sr 99 [05+] [3A] P" << kOk
                                          << QStringList { "edt9560EE0=05", "edt9560EE1=3A" };
        // Mux reads write FF as the pointer; EE reads write the register number.
        QTest::newRow("PCA9560 Read Mux sends pointer FF before the repeated START")
            << QStringList { "click btnPCA9560Mux" } << reads({ 0x15 }) << "S 98 FF Sr 99 [15] P" << kOk
            << QStringList { "edtPCA9560=15" };
        QTest::newRow("PCA9561 a failed Read Mux shows FF")
            << QStringList { "click btnMuxIn" } << Script([](ScriptedAdapter& b) { b.refuseByte(1); })
            << "S 98 FF* P" << centered("clRed", "Data not acknowledged") << QStringList { "edtMuxIn=FF" };
        // The status 01 on the address byte is marked in the transcript, but a read treats only 80
        // as a refusal, so it completes.
        QTest::newRow("reads take only an answer of exactly 80 as a refusal")
            << QStringList { "click btnMuxIn" }
            << Script([](ScriptedAdapter& b) {
                   b.answerPut(0, 0x01);
                   b.queueReads({ 0x2B });
               })
            // The transcript marks the 01 answer with *, and the read goes on.
            << "S 98* FF Sr 99 [2B] P" << kOk << QStringList { "edtMuxIn=2B" };
        // The same 01 answer on a write ends it with the address-refused message.
        QTest::newRow("writes take any answer but 0 as a refusal")
            << QStringList { "click btnPCA9561Write" } << Script([](ScriptedAdapter& b) { b.answerPut(0, 0x01); })
            << "S 98* P" << centered("clRed", "Address not acknowledged") << QStringList {};
        QTest::newRow("PCA9561 Write EE3") << QStringList { "set edtEE3 3C", "click btnEEPROM3" } << none
                                           << "S 98 03 3C P" << kOk << QStringList { "edtEE3=3C" };
        // The value is sent as one byte (07), while the field keeps the text "7" as typed.
        QTest::newRow("PCA9561 Write EE1 with one digit sends its value and leaves the text")
            << QStringList { "set edtEE1 7", "click btnEEPROM1" } << none << "S 98 01 07 P" << kOk
            << QStringList { "edtEE1=7" };
        // Without a number, no transaction starts and the panel stays empty.
        QTest::newRow("PCA9561 Write EE1 with an empty field sends nothing")
            << QStringList { "clear edtEE1", "click btnEEPROM1" } << none << "" << kNothing
            << QStringList { "edtEE1=" };
        // Write All sends pointer 00, then all four bytes in one transaction. EE3 was not set and
        // keeps its default FF.
        QTest::newRow("PCA9561 Write All")
            << QStringList { "set edtEE0 01", "set edtEE1 2", "set edtEE2 3F", "click btnEEPROMall" } << none
            << "S 98 00 01 02 3F FF P" << kOk << QStringList {};
        // One empty field stops the whole write, even though EE0 holds a valid value.
        QTest::newRow("PCA9561 Write All with an empty field sends nothing")
            << QStringList { "set edtEE0 01", "clear edtEE2", "click btnEEPROMall" } << none << "" << kNothing
            << QStringList { "edtEE2=" };
        // Bytes count 98 = 0, 00 = 1, 12 = 2, so the first data byte is refused and 34 is never
        // sent.
        QTest::newRow("PCA9560 Write All ends at a refused byte")
            << QStringList { "set edt9560EE0 12", "set edt9560EE1 34", "click btnWritePCA9560" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(2); }) << "S 98 00 12* P"
            << centered("clRed", "Data not acknowledged") << QStringList {};
        QTest::newRow("PCA9560 Write EE1 at 0x9C")
            << QStringList { "pick cmbPCA9560Address 2", "set edt9560EE1 0A", "click btn9560WEE1" } << none
            << "S 9C 01 0A P" << kOk << QStringList {};
    }
    void panelActions()
    {
        // Every panel is on this window, so one item serves all rows.
        runCurrentRow(QStringLiteral("mnuPCA8550"));
    }

    void anEmptyFieldGivesTheConversionMessageAndTheWindowGoesOn()
    {
        open("mnuPCA9561");
        test::runSteps(w, { "clear edtEE2", "click btnEEPROMall", "set edtEE2 44", "click btnEEPROM2" });
        // Only the empty-field failure prompts; the later single write with 44 goes through.
        QCOMPARE(messages(), QStringList { QStringLiteral("'$' is not a valid integer value") });
        QCOMPARE(bus(), QStringLiteral("S 98 02 44 P"));
    }

    void aReadSetsTheBoxesWithoutWriting()
    {
        open("mnuPCA9559");
        ctx().adapter.queueReads({ 0x25 });
        test::runSteps(w, { "check chb9559AutoWrite", "click btn9559Read" });
        // A PCA9559 read is one byte at 0x99 with no pointer. Auto Write is on, yet setting the
        // boxes sends nothing back.
        QCOMPARE(bus(), QStringLiteral("S 99 [25] P"));
        // 0x25 is bits 0, 2 and 5, checking A, C and F.
        QVERIFY(checked("chbPCA9559_A") && checked("chbPCA9559_C") && checked("chbPCA9559_F"));
        QVERIFY(!checked("chbPCA9559_B") && !checked("chbPCA9559_D") && !checked("chbPCA9559_E"));
        test::compareShown(w, { "edt9559Data=25" });
        // Clears the read so the next compare shows only the write.
        ctx().adapter.clearTranscript();
        test::runSteps(w, { "uncheck chb9559AutoWrite", "click btnPCA9559Write" });
        // The write sends the byte the boxes hold after the read.
        QCOMPARE(bus(), QStringLiteral("S 98 25 P"));
    }

    void everyCommandItemSendsItsByte_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("bytes");
        // The byte list is in combo order: item i sends bytes[i].
        QTest::newRow("PCA9561") << "cmbSpecial" << "btnPCA9561Write"
                                 << QStringList { "MUX_IN or non-volatile Register 0",
                                        "MUX_IN or non-volatile Register 1", "MUX_IN or non-volatile Register 2",
                                        "MUX_IN or non-volatile Register 3", "MUX_SELECT overridden.  MUX_IN",
                                        "MUX_SELECT overridden. Register 0", "MUX_SELECT overridden. Register 1",
                                        "MUX_SELECT overridden. Register 2", "MUX_SELECT overridden. Register 3" }
                                 << QStringList { "F1", "F5", "F9", "FD", "F2", "F0", "F4", "F8", "FC" };
        QTest::newRow("PCA9560") << "cmbPCa9560Special" << "btnPCA9560Write"
                                 << QStringList { "MUX_OUT from EEPROM 0", "MUX_OUT from EEPROM 1",
                                        "MUX_OUT from MUX_IN", "MUX_OUT from MUX_SELECT" }
                                 << QStringList { "F8", "FC", "FE", "FF" };
    }
    void everyCommandItemSendsItsByte()
    {
        QFETCH(QString, combo);
        QFETCH(QString, button);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, bytes);
        open("mnuPCA8550");
        auto* list = test::control<QComboBox>(w, combo);
        // Matching counts make sure no combo item goes untested.
        QCOMPARE(list->count(), texts.size());
        QStringList sent;
        for (int i = 0; i < texts.size(); ++i) {
            // Each pick is followed by its own write, so one transaction per item is expected.
            test::runSteps(w, { QStringLiteral("pick %1 %2").arg(combo).arg(i), QStringLiteral("click %1").arg(button) });
            QCOMPARE(list->currentText(), texts.at(i));
            sent << QStringLiteral("S 98 %1 P").arg(bytes.at(i));
        }
        QCOMPARE(bus(), sent.join(QLatin1Char(' ')));
    }

    // ---- on the simulated board ----

    void theMenuItemClickedChoosesTheChipAtTheSharedAddress()
    {
        // The simulated board puts the model of the opened item at 0x98, and a PCA8550 sits at
        // 0x9C.
        open("mnuPCA9560", true);
        QCOMPARE(modelAt(0x98), QStringLiteral("PCA9560"));
        QCOMPARE(modelAt(0x9C), QStringLiteral("PCA8550"));
        // Launching another item of this window returns the same window and swaps only the model
        // at 0x98.
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuPCA9561")), w);
        QCOMPARE(modelAt(0x98), QStringLiteral("PCA9561"));
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuPCA9559")), w);
        QCOMPARE(modelAt(0x98), QStringLiteral("PCA9559"));
        QCOMPARE(modelAt(0xA0), QStringLiteral("24C02")); // the rest of the board stays
    }

    void thePointerPanelRoundTripsThroughTheSimulatedChip()
    {
        open("mnuPCA9561", true);
        auto* chip = dynamic_cast<sim::NvMuxRegisters*>(ctx().simulated->bus().chipAt(0x98));
        QVERIFY(chip);
        // Read Mux must return the 2A set here.
        chip->setMuxIn(0x2A);
        // EE0 and EE3 are zeroed before Read All, so the values shown afterwards come from the
        // chip.
        test::runSteps(w, { "set edtEE0 01", "set edtEE1 02", "set edtEE2 03", "set edtEE3 C4", "click btnEEPROMall",
                              "set edtEE0 00", "set edtEE3 00", "click btnReadEEPROM", "click btnMuxIn",
                              "pick cmbSpecial 7", "click btnPCA9561Write" });
        QCOMPARE(ctx().panel0(), kOk);
        // C4 written to EE3 reads back as 04, so the simulated chip does not keep every written
        // bit.
        test::compareShown(w, { "edtEE0=01", "edtEE1=02", "edtEE2=03", "edtEE3=04", "edtMuxIn=2A" });
        // Item 7 sends F8 ("MUX_SELECT overridden. Register 2"), so MUX_OUT takes EE2's value, 03.
        QCOMPARE(int(chip->muxOut()), 0x03);
    }

    void theDataPanelRoundTripsThroughTheSimulatedChip()
    {
        open("mnuPCA8550", true);
        // Auto Write sends 02, then 12. The last click on Mux Data B is not sent, so the read
        // brings back 12 and checks B again.
        test::runSteps(w, { "check chb8550AutoWrite", "click chbMuxDataB", "click chbLatchA", "uncheck chb8550AutoWrite",
                              "click chbMuxDataB", "click btn8550Read" });
        test::compareShown(w, { "edt8550Data=12" });
        QVERIFY(checked("chbMuxDataB") && checked("chbLatchA"));
        QCOMPARE(ctx().panel0(), kOk);
    }
};

QTEST_MAIN(NvTest)
#include "nv_test.moc"

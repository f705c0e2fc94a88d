// The NE1617 window against the scripted bus and the simulated monitor: the
// nine reads with their captions and flag boxes, the writes under Auto Write,
// One Shot, Read All and Write All.
#include "bus/sim/ne1617.h"
#include "devices/ne1617/ne1617_window.h"
#include "bus_answers.h"
#include "widgets/state_check_box.h"

#include <QLocale>
#include <QtTest>

using namespace tw;
using namespace tw::test;

// Inherits WindowRig for its frame, registry and window pointer w, so each test reaches the window
// by control name through `open`, `runCurrentRow`, `bus` and `ctx`.
class Ne1617Test : public QObject, test::WindowRig {
    Q_OBJECT

    [[nodiscard]] QString colourOf(const char* name) const
    {
        // The name must belong to a StateCheckBox, because the control is cast to that type before
        // its colour name is read.
        return test::control<StateCheckBox>(w, name)->colourName();
    }

private slots:
    void initTestCase()
    {
        // Switching to the C locale before any window is created keeps the decimal point and
        // digits fixed in texts such as "0.25 Hz" and "0.2500 Hz". Those texts are compared
        // character for character.
        QLocale::setDefault(QLocale::c());
        // Runs once. It isolates settings and fills the registry that every later `open` launches
        // windows from.
        setUp();
    }
    // Stops the rig after each test function, and after each data row of a table, so every row
    // starts from a freshly opened window.
    void cleanup() { rig.stop(); }

    void startsWithThePowerOnTexts()
    {
        // `checkStart` opens the item, checks the title and every name=text pair, and requires an
        // empty transcript. RILL and RELL start at 0xC9, which is 201 − 256 = −55 as a signed
        // byte, and RCR 0x02 is 0.25 Hz.
        checkStart("mnuNE1617", "NE1617(A) Temperature Monitor",
            { "cmbAddress=0x30", "grbRIT=RIT Register (0x00) = 0x00", "lblTempRIT=Internal Temperature = 127°C",
                "grbRET=RET Register (0x01) = 0x00", "lblTempRET=External Temperature = 0°C",
                "grbStatus=Status Byte (0x02) = 0x00", "grbRC=RC Register (0x03)=0x00",
                "grbRCR=RCR Register (0x04) = 0x02", "lblRCR=Conversion rate = 0.25 Hz",
                "grbRIHL=RIHL Register (0x05) = 0x7F", "lblRIHL=Int High Temp Limit = 127°C",
                "grbRILL=RILL Register (0x06) = 0xC9", "lblRILL=Int Low Temp Limit = -55°C",
                "grbREHL=REHL Register (0x07) = 0x7F", "grbRELL=RELL Register (0x08) = 0xC9",
                "lblRELL=Ext Low Temp Limit = -55°C", "grbWC= WC Register (0x09)=0x00",
                "chbWCM=Alert interrupt enabled", "chbWCRS=Running mode", "grbWCR= WCR Register (0x0A)",
                "cmbWCR=0.2500 Hz", "chbAutoWrite=Auto Write Off", "grbINTLimits=Set Int Temp Limits (°C)" });
        // The limit spinners start at the same values the power-on limit registers show: 0x7F is
        // 127 and 0xC9 is −55.
        QCOMPARE(test::control<QSpinBox>(w, "spnWIHL")->value(), 127);
        QCOMPARE(test::control<QSpinBox>(w, "spnWELL")->value(), -55);
        auto* combo = test::control<QComboBox>(w, "cmbWCR");
        // The combo index is the rate code. Each step doubles the rate from 0.0625 Hz, so item 7
        // is 0.0625 × 2⁷ = 8 Hz, and item 4 (written as 0x04 in the writes table) is 1 Hz.
        QCOMPARE(combo->itemText(0), QStringLiteral("0.0625 Hz"));
        QCOMPARE(combo->itemText(7), QStringLiteral("8.0000 Hz"));
    }

    void reads_data()
    {
        // The item column is left out because `reads()` passes the menu item itself.
        test::addRowColumns(false);
        // In the transcript, S and P are start and stop and Sr is a repeated start. The bracketed
        // byte is the one read back. Every register read writes the pointer to 0x30, then reads at
        // 0x31. The caption after a read has no space before "(0x00)", unlike the power-on
        // caption.
        QTest::newRow("RIT 0x19 is 25°C") << QStringList { "click btnReadReg0" } << answers({ 0x19 })
                                          << "S 30 00 Sr 31 [19] P" << kOk
                                          << QStringList { "grbRIT=RIT Register(0x00) = 0x19",
                                                 "lblTempRIT=Internal Temperature = 25°C" };
        // 0xF6 is 246, and 246 − 256 = −10, so the temperature is read as a signed byte.
        QTest::newRow("RIT 0xF6 is -10°C") << QStringList { "click btnReadReg0" } << answers({ 0xF6 })
                                           << "S 30 00 Sr 31 [F6] P" << kOk
                                           << QStringList { "lblTempRIT=Internal Temperature = -10°C" };
        // Picking the last address item moves both transaction addresses: 9C to write the pointer
        // and 9D to read. 0x80 is the most negative signed byte, −128.
        QTest::newRow("RET at the last address")
            << QStringList { "pick cmbAddress 8", "click btnRET" } << answers({ 0x80 }) << "S 9C 01 Sr 9D [80] P" << kOk
            << QStringList { "grbRET=RET Register(0x01) = 0x80", "lblTempRET=External Temperature = -128°C" };
        // This row and the 0xB8 row are complements over bits 7 to 2 (0x44 | 0xB8 = 0xFC). Between
        // them, each of the six flag boxes is seen both tripped and not tripped.
        QTest::newRow("status 0x44: Int high and diode open in red")
            << QStringList { "click btnReadStatus" } << answers({ 0x44 }) << "S 30 02 Sr 31 [44] P" << kOk
            << QStringList { "grbStatus=Status Byte (0x02) = 0x44", "chbIHLF=Int high temp tripped",
                   "chbOPEN=External diode open", "chbBUSY=ADC not busy", "chbILLF=Int low temp not tripped",
                   "chbEHLF=Ext high temp not tripped", "chbELLF=Ext low temp not tripped" };
        QTest::newRow("status 0xB8: busy, Int low, Ext high and low")
            << QStringList { "click btnReadStatus" } << answers({ 0xB8 }) << "S 30 02 Sr 31 [B8] P" << kOk
            << QStringList { "chbBUSY=ADC busy", "chbILLF=Int low temp tripped", "chbEHLF=Ext high temp tripped",
                   "chbELLF=Ext low temp tripped", "chbIHLF=Int high temp not tripped",
                   "chbOPEN=External diode not open" };
        // 0xC0 sets both of the two top bits. The writes table shows bit 7 is the alert mask and
        // bit 6 the standby bit.
        QTest::newRow("RC 0xC0: alerts disabled, standby")
            << QStringList { "click btnReadRC" } << answers({ 0xC0 }) << "S 30 03 Sr 31 [C0] P" << kOk
            << QStringList { "grbRC=RC Register (0x03)=0xC0", "chbMask=Alert interrupt disabled",
                   "chbRunStop=Standby mode" };
        // Code 5 gives 0.0625 × 2⁵ = 2 Hz. The label drops trailing zeros, while the combo shows
        // four decimals.
        QTest::newRow("RCR 0x05 is 2 Hz") << QStringList { "click btnRCR" } << answers({ 0x05 })
                                          << "S 30 04 Sr 31 [05] P" << kOk
                                          << QStringList { "grbRCR=RCR Register (0x04) = 0x05",
                                                 "lblRCR=Conversion rate = 2 Hz" };
        QTest::newRow("RCR 0x00 is 0.0625 Hz") << QStringList { "click btnRCR" } << answers({ 0x00 })
                                               << "S 30 04 Sr 31 [00] P" << kOk
                                               << QStringList { "lblRCR=Conversion rate = 0.0625 Hz" };
        // 0x07 first sets the label to 8 Hz. 0x09 then updates the caption but leaves the label at
        // 8 Hz, because a code above 7 has no rate text.
        QTest::newRow("RCR 0x09 keeps the label it had")
            << QStringList { "click btnRCR", "click btnRCR" } << answers({ 0x07, 0x09 })
            << "S 30 04 Sr 31 [07] P S 30 04 Sr 31 [09] P" << kOk
            << QStringList { "grbRCR=RCR Register (0x04) = 0x09", "lblRCR=Conversion rate = 8 Hz" };
        // Each button runs its own pointer-then-read transaction, for registers 05 to 08 in click
        // order. 0x46 = 70, 0xF1 = 241 − 256 = −15, 0x55 = 85.
        QTest::newRow("the four limits") << QStringList { "click btnRIHL", "click btnRILL", "click btnREHL", "click btnRELL" }
                                         << answers({ 0x46, 0xF1, 0x55, 0x00 })
                                         << "S 30 05 Sr 31 [46] P S 30 06 Sr 31 [F1] P S 30 07 Sr 31 [55] P "
                                            "S 30 08 Sr 31 [00] P"
                                         << kOk
                                         << QStringList { "grbRIHL=RIHL Register(0x05)=0x46",
                                                "lblRIHL=Int High Temp Limit = 70°C",
                                                "grbRILL=RILL Register(0x06) = 0xF1",
                                                "lblRILL=Int Low Temp Limit = -15°C",
                                                "grbREHL=REHL Register(0x07) = 0x55",
                                                "lblREHL=Ext High Temp Limit = 85°C",
                                                "grbRELL=RELL Register(0x08) = 0x00",
                                                "lblRELL=Ext Low Temp Limit = 0°C" };
        // The star marks the refused address byte. The transaction stops there, and both caption
        // and label keep their power-on texts.
        QTest::newRow("a failed read changes nothing")
            << QStringList { "click btnReadReg0" } << absent << "S 30* P" << kAddressNack
            << QStringList { "grbRIT=RIT Register (0x00) = 0x00", "lblTempRIT=Internal Temperature = 127°C" };
        // Nine separate transactions for registers 00 to 08. The answers repeat the power-on
        // values except RIT 0x19 and RET 0x20 (32°C).
        QTest::newRow("Read All reads the nine in order")
            << QStringList { "click btnReadAll" } << answers({ 0x19, 0x20, 0x00, 0x00, 0x02, 0x7F, 0xC9, 0x7F, 0xC9 })
            << "S 30 00 Sr 31 [19] P S 30 01 Sr 31 [20] P S 30 02 Sr 31 [00] P S 30 03 Sr 31 [00] P "
               "S 30 04 Sr 31 [02] P S 30 05 Sr 31 [7F] P S 30 06 Sr 31 [C9] P S 30 07 Sr 31 [7F] P "
               "S 30 08 Sr 31 [C9] P"
            << kOk << QStringList { "lblTempRET=External Temperature = 32°C" };
        // `refuseByte` counts written bytes from 0 across transactions and skips the bytes read:
        // 30, 00, 31 are 0 to 2, and the next 30 and 01 are 3 and 4. So 01 is refused, Read All
        // stops, and RIT keeps the 25°C it already read.
        QTest::newRow("Read All stops after the first failure")
            << QStringList { "click btnReadAll" }
            << Script([](ScriptedAdapter& b) {
                   b.queueReads({ 0x19 });
                   b.refuseByte(4);
               })
            << "S 30 00 Sr 31 [19] P S 30 01* P" << kDataNack << QStringList { "lblTempRIT=Internal Temperature = 25°C" };
    }
    // Runs one row of `reads_data` on a fresh window of the NE1617 item.
    void reads() { runCurrentRow(QStringLiteral("mnuNE1617")); }

    void writes_data()
    {
        test::addRowColumns(false);
        // With Auto Write on, checking the box writes WC straight away, with no read first.
        // Turning Auto Write on sends nothing itself, since the transcript holds only this one
        // write.
        QTest::newRow("standby with Auto Write writes 0x40")
            << QStringList { "check chbAutoWrite", "check chbWCRS" } << none << "S 30 09 40 P" << kOk
            << QStringList { "grbWC= WC Register (0x09)=0x40", "chbWCRS=Standby mode enabled" };
        // Without Auto Write, the box only changes the caption; the panel stays empty and the bus
        // silent. 0xC0 is mask bit 7 plus standby bit 6.
        QTest::newRow("both boxes without Auto Write only show 0xC0")
            << QStringList { "check chbWCM", "check chbWCRS" } << none << "" << kNothing
            << QStringList { "grbWC= WC Register (0x09)=0xC0", "chbWCM=Alert interrupt disabled" };
        // Clearing a box gives the text "Running mode enabled", which differs from the power-on
        // "Running mode", while the value returns to 0x00.
        QTest::newRow("a box cleared again says running mode enabled")
            << QStringList { "check chbWCRS", "uncheck chbWCRS" } << none << "" << kNothing
            << QStringList { "chbWCRS=Running mode enabled", "grbWC= WC Register (0x09)=0x00" };
        // The picked index is written as the WCR value, so item 4 sends 04.
        QTest::newRow("rate 1 Hz with Auto Write")
            << QStringList { "check chbAutoWrite", "pick cmbWCR 4" } << none << "S 30 0A 04 P" << kOk
            << QStringList { "grbWCR= WCR Register (0x0A) = 0x04" };
        // A failed write turns Auto Write off. The caption still shows the picked value 0x07, so
        // it is updated whether or not the write succeeds.
        QTest::newRow("8 Hz to an absent device: code 1, Auto Write off, caption still 0x07")
            << QStringList { "check chbAutoWrite", "pick cmbWCR 7" } << absent << "S 30* P" << kAddressNack
            << QStringList { "grbWCR= WCR Register (0x0A) = 0x07", "chbAutoWrite=Auto Write Off" };
        // Byte 2 is the data byte 80 of the WC write. After that refusal Auto Write is off, so
        // picking rate 1 only changes the caption.
        QTest::newRow("after a failed write later changes are not written")
            << QStringList { "check chbAutoWrite", "check chbWCM", "pick cmbWCR 1" }
            << Script([](ScriptedAdapter& b) { b.refuseByte(2); }) << "S 30 09 80* P" << kDataNack
            << QStringList { "chbAutoWrite=Auto Write Off", "grbWCR= WCR Register (0x0A) = 0x01" };
    }
    void writes() { runCurrentRow(QStringLiteral("mnuNE1617")); }

    // The sign of steps gives the direction and its size the number of single steps. The
    // transcript lists the writes expected.
    void limitSteps_data()
    {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("transcript");
        // The limit registers are written at 0B to 0E, in the order WIHL, WILL, WEHL, WELL. −55 −
        // 1 = −56, which is 256 − 56 = 200 = 0xC8.
        QTest::newRow("WILL one down from -55 writes C8") << "spnWILL" << -1 << "S 30 0C C8 P";
        QTest::newRow("WIHL down from 127 writes 7E") << "spnWIHL" << -1 << "S 30 0B 7E P";
        // At 127 an upward step leaves the value unchanged, so no write follows.
        QTest::newRow("WEHL up at 127 writes nothing") << "spnWEHL" << 1 << "";
        // Each step is its own value change and its own write: −56 (C8), then −57 (C7).
        QTest::newRow("WELL two down writes C8 then C7") << "spnWELL" << -2 << "S 30 0E C8 P S 30 0E C7 P";
    }
    // Auto Write is checked before stepping, and that check alone sends nothing, so the transcript
    // holds only the limit writes.
    void limitSteps()
    {
        QFETCH(QString, spinner);
        QFETCH(int, steps);
        QFETCH(QString, transcript);
        open("mnuNE1617");
        test::runStep(w, "check chbAutoWrite");
        auto* spin = test::control<QSpinBox>(w, spinner);
        for (int i = 0; i < std::abs(steps); ++i)
            spin->stepBy(steps > 0 ? 1 : -1);
        QCOMPARE(bus(), transcript);
    }

    // A typed digit leaves the value at 127, while the Down key still steps it, so the spinner
    // moves only by steps.
    void limitsTakeNoTyping()
    {
        open("mnuNE1617");
        auto* spin = test::control<QSpinBox>(w, "spnWIHL");
        spin->setFocus();
        QTest::keyClicks(spin, "5");
        QCOMPARE(spin->value(), 127);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 126);
    }

    void flagColoursFollowTheBits()
    {
        open("mnuNE1617");
        // The first queued byte answers the status read and the second answers the RC read, in
        // click order.
        ctx().adapter.queueReads({ 0x44, 0x80 });
        test::runSteps(w, { "click btnReadStatus", "click btnReadRC" });
        // Red marks a set bit and green a clear one. Status 0x44 sets IHLF and OPEN but not BUSY,
        // and RC 0x80 sets the mask bit but not the run/stop bit.
        QCOMPARE(colourOf("chbIHLF"), QStringLiteral("clRed"));
        QCOMPARE(colourOf("chbOPEN"), QStringLiteral("clRed"));
        QCOMPARE(colourOf("chbBUSY"), QStringLiteral("clGreen"));
        QCOMPARE(colourOf("chbMask"), QStringLiteral("clRed"));
        QCOMPARE(colourOf("chbRunStop"), QStringLiteral("clGreen"));
        // Only a read moves them: a click does nothing.
        QTest::mouseClick(test::control<QCheckBox>(w, "chbBUSY"), Qt::LeftButton);
        // The box stays unchecked after the click, as the status read left it.
        QVERIFY(!test::control<QCheckBox>(w, "chbBUSY")->isChecked());
    }

    // One Shot writes only the command byte 0F, with no data byte.
    void oneShotSendsTheCommandAloneAndLeavesAutoWrite()
    {
        open("mnuNE1617");
        test::runSteps(w, { "check chbAutoWrite", "click btnOneShot" });
        QCOMPARE(bus(), QStringLiteral("S 30 0F P"));
        // After reset, the transcript shows only the new transaction, and the refused index 1
        // lands on 0F (30 is byte 0).
        ctx().adapter.reset();
        ctx().adapter.refuseByte(1);
        test::runStep(w, "click btnOneShot");
        QCOMPARE(bus(), QStringLiteral("S 30 0F* P"));
        QCOMPARE(ctx().panel0(), kDataNack);
        // Unlike a failed register write, a failed One Shot leaves Auto Write on.
        test::compareShown(w, { "chbAutoWrite=Auto Write On" });
    }

    void writeAll_data()
    {
        test::addRowColumns(false);
        // Six writes for registers 09 to 0E: WC 0x80 from the mask box, WCR 05 from the pick, then
        // the four default limits 7F, C9, 7F, C9.
        QTest::newRow("Write All sends the six in order with Auto Write off, and leaves it off")
            << QStringList { "check chbWCM", "pick cmbWCR 5", "click btnWriteAll" } << none
            << "S 30 09 80 P S 30 0A 05 P S 30 0B 7F P S 30 0C C9 P S 30 0D 7F P S 30 0E C9 P" << kOk
            << QStringList { "chbAutoWrite=Auto Write Off" };
        // The first address refusal stops Write All. Auto Write ends as it was before the click,
        // on here.
        QTest::newRow("Write All on an absent device tries WC only and restores Auto Write on")
            << QStringList { "check chbAutoWrite", "click btnWriteAll" } << absent << "S 30* P" << kAddressNack
            << QStringList { "chbAutoWrite=Auto Write On" };
        // Byte 8 is 7F in the third write (30 09 00 30 0A 02 30 0B 7F). The writes stop there and
        // Auto Write stays off.
        QTest::newRow("Write All stopped by a refused WIHL, Auto Write back off")
            << QStringList { "click btnWriteAll" } << Script([](ScriptedAdapter& b) { b.refuseByte(8); })
            << "S 30 09 00 P S 30 0A 02 P S 30 0B 7F* P" << kDataNack << QStringList { "chbAutoWrite=Auto Write Off" };
    }
    void writeAll() { runCurrentRow(QStringLiteral("mnuNE1617")); }

    // Runs on the simulated bus with a simulated NE1617 at 0x30 whose temperatures are set
    // directly.
    void theSimulatedMonitorAnswers()
    {
        open("mnuNE1617", true);
        auto* chip = dynamic_cast<sim::Ne1617*>(ctx().simulated->bus().chipAt(0x30));
        QVERIFY(chip);
        // 60°C is above the limit of 50 written later, and −60°C is below the default external low
        // limit of −55, so IHLF and ELLF must trip.
        chip->setInternal(60);
        chip->setExternal(-60);
        auto* spin = test::control<QSpinBox>(w, "spnWIHL");
        test::runSteps(w, { "check chbWCRS", "click btnWriteAll" });
        // Auto Write is off, so the new limit reaches the chip only with the second Write All.
        spin->setValue(50);
        test::runSteps(w, { "click btnWriteAll" });
        // Advances the context's delay by one conversion time of the simulated chip, before One
        // Shot and again before Read All.
        ctx().delay.I2CDelay(sim::Ne1617::kConversionMicros);
        test::runSteps(w, { "click btnOneShot" });
        ctx().delay.I2CDelay(sim::Ne1617::kConversionMicros);
        test::runSteps(w, { "click btnReadAll" });
        QCOMPARE(ctx().panel0(), kOk);
        test::compareShown(w, { "lblTempRIT=Internal Temperature = 60°C", "lblTempRET=External Temperature = -60°C",
                                  "chbIHLF=Int high temp tripped", "chbELLF=Ext low temp tripped",
                                  "chbRunStop=Standby mode", "lblRIHL=Int High Temp Limit = 50°C" });
    }
};

QTEST_MAIN(Ne1617Test)
#include "ne1617_test.moc"

/*
 * Qt Test suite for the 8-bit PCA9554-family and 16-bit PCA9555-family expander windows, run
 * through a FrameRig. Each test opens a window from a menu item, then types into hex fields,
 * clicks boxes or presses buttons. It checks the scripted adapter's transcript, the text of panel
 * 0 and the fields afterwards. Scripts set up the adapter before the click: queued read bytes, a
 * refused written byte, a failed start or a corrupted acknowledge. The last group opens windows
 * with simulated set, so values written land on simulated chips and come back on a read.
 * initTestCase runs once before all tests, and cleanup stops the rig after each one.
 */
#include <QCheckBox>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "devices/pca9554/pca9554.h"
#include "devices/pca9555/pca9555.h"
#include "shell/main_window.h"
#include "support/frame_rig.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/hex_field.h"

using namespace tw;

using test::centered;

// In the transcripts, a '*' follows the written byte that drew no acknowledge. refuseByte(n)
// counts written bytes from zero, address bytes included and read bytes left out, across every
// transaction since the last reset.
class ExpanderTest : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    // Reference aliases into the rig, so ctx and frame always point at whatever the rig currently
    // holds.
    std::unique_ptr<test::TestContext>& ctx = rig.ctx;
    std::unique_ptr<TfrmMain>& frame = rig.frame;
    WindowRegistry registry;
    // The window under test. open reassigns it, and tests that switch windows set it by hand so
    // that get and field look in the right one.
    DeviceWindow* w = nullptr;

    template <typename T = QWidget>
    T* get(const QString& name) const
    {
        return test::control<T>(w, name);
    }
    HexField* field(const char* name) const { return get<HexField>(QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) const { return get<QCheckBox>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton); }
    void clickBox(QCheckBox* b) { b->click(); }
    void open(const char* item, bool simulated = false)
    {
        w = rig.open(registry, QString::fromLatin1(item), simulated);
    }
    void autoWrite(bool on) { w->autoWriteBox()->setChecked(on); }
    // Gives the field focus first so that it reacts to the keystrokes as typing. keyClicks sends
    // one key at a time, so a two-digit value arrives as two separate edits.
    void type(const char* name, const QString& keys)
    {
        field(name)->setFocus();
        QTest::keyClicks(field(name), keys);
    }
    std::string bus() const { return ctx->adapter.transcript(); }
    // The captions of a register's eight boxes, bit 7 first.
    QStringList captions(const QString& prefix) const
    {
        QStringList list;
        // Bit 7 comes first, so the list reads like the hex value. For example, 0x3C gives Low Low
        // High High High High Low Low.
        for (int bit = 7; bit >= 0; --bit)
            list << get<QCheckBox>(prefix + QString::number(bit))->text();
        return list;
    }

private slots:
    void initTestCase()
    {
        // Settings are isolated once, before any window reads them, and registration fills the
        // registry that every later open and launch depends on.
        test::isolateSettings();
        registerWindows(registry);
    }
    void cleanup() { rig.stop(); }

    // ---- 8-bit windows ----

    void typingTheSecondDigitWritesTheOutputRegisterOnce()
    {
        open("mnuPCA9554");
        autoWrite(true);
        field("edtOutput")->clear();
        ctx->adapter.clearTranscript();
        // After a single digit there is no complete value yet, so nothing goes out and the
        // captions still show the old register.
        type("edtOutput", QStringLiteral("3"));
        QCOMPARE(bus(), std::string());
        QCOMPARE(captions("chbReg1"), QStringList({"High", "High", "High", "High", "High", "High", "High", "High"}));
        // The second digit completes 0x3C, which is written to register 01 once. Bit 2 is set and
        // bit 1 is clear, so on this register a set bit shows as a checked box.
        type("edtOutput", QStringLiteral("C"));
        QCOMPARE(bus(), "S 40 01 3C P");
        QCOMPARE(captions("chbReg1"), QStringList({"Low", "Low", "High", "High", "High", "High", "Low", "Low"}));
        QVERIFY(box("chbReg12")->isChecked() && !box("chbReg11")->isChecked());
    }

    void clickingABoxRewritesTheFieldAndWritesOnlyWithAutoWrite()
    {
        // Each pass opens the window again. Clearing bit 7 of the default FF gives 7F, and that
        // box reads Output, so a clear configuration bit means output. The bus sees it only while
        // auto write is on.
        for (const bool on : {true, false}) {
            open("mnuPCA9554");
            autoWrite(on);
            clickBox(box("chbReg37"));
            QCOMPARE(field("edtConfig")->text(), QStringLiteral("7F"));
            QCOMPARE(box("chbReg37")->text(), QStringLiteral("Output"));
            QCOMPARE(bus(), on ? "S 40 03 7F P" : "");
        }
    }

    // A bit of an empty field is no value: the box goes back and nothing is
    // written, in both windows; Write says the same of the field.
    void anEmptyFieldComplainsAndWritesNothing()
    {
        // The field is empty, so the click on the box is undone, and Write refuses too. That makes
        // two prompts per window, both with the same message.
        for (const auto& [item, fieldName, boxName, writeName] :
             {std::tuple{"mnuPCA9554", "edtOutput", "chbReg13", "btnReg1Write"},
              std::tuple{"mnuPCA9555", "edtRegister2", "chbReg20", "btnOutputWrite"}}) {
            open(item);
            autoWrite(true);
            field(fieldName)->clear();
            const bool before = box(boxName)->isChecked();
            clickBox(box(boxName));
            QCOMPARE(box(boxName)->isChecked(), before);
            QCOMPARE(field(fieldName)->text(), QString());
            get<QPushButton>(QString::fromLatin1(writeName))->click();
            QCOMPARE(bus(), "");
            QCOMPARE(ctx->prompter.asked.size(), 2u);
            for (const auto& asked : ctx->prompter.asked)
                QCOMPARE(asked.text, QStringLiteral("'$' is not a valid integer value"));
        }
    }

    void leavingAFieldPadsItAndWritesThePaddedValue()
    {
        open("mnuPCA9554");
        autoWrite(true);
        field("edtPolarity")->clear();
        ctx->adapter.clearTranscript();
        type("edtPolarity", QStringLiteral("7"));
        // Moving focus away pads the single digit to two, and auto write sends the padded value.
        // An emptied field pads to "00".
        get<QPushButton>(QStringLiteral("btnReg2Write"))->setFocus();
        QCOMPARE(field("edtPolarity")->text(), QStringLiteral("07"));
        QCOMPARE(bus(), "S 40 02 07 P");
        field("edtPolarity")->setFocus();
        field("edtPolarity")->clear();
        get<QPushButton>(QStringLiteral("btnReg2Write"))->setFocus();
        QCOMPARE(field("edtPolarity")->text(), QStringLiteral("00"));
    }

    void busOperationsOfTheEightBitWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::function<void(ScriptedAdapter&)>>("script");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("output");  // edtOutput afterwards
        // Each row names the button to click, the adapter setup, the expected transcript, the
        // expected panel 0 text and edtOutput afterwards. edtOutput holds register 1, so it only
        // changes if that register's read got through.
        const auto none = std::function<void(ScriptedAdapter&)>([](ScriptedAdapter&) {});
        const QString ok = centered("clGreen", "Transmission successful");
        // The queued bytes go to registers 0 to 3 in turn, so register 1 gets 0x34.
        QTest::newRow("read all") << "btnReadAll"
                                  << std::function<void(ScriptedAdapter&)>(
                                         [](ScriptedAdapter& b) { b.queueReads({0x12, 0x34, 0x56, 0x78}); })
                                  << "S 40 00 Sr 41 [12] Sr 40 01 Sr 41 [34] Sr 40 02 Sr 41 [56] Sr 40 03 Sr 41 [78] P"
                                  << ok << "34";
        // The very first address draws no acknowledge, so the run stops there and edtOutput keeps
        // its default FF.
        QTest::newRow("read all, nobody there")
            << "btnReadAll"
            << std::function<void(ScriptedAdapter&)>([](ScriptedAdapter& b) { b.setNobodyAnswers(true); })
            << "S 40* P" << centered("clRed", "Address not acknowledged") << "FF";
        QTest::newRow("read all, third register refused")
            << "btnReadAll"
            << std::function<void(ScriptedAdapter&)>([](ScriptedAdapter& b) {
                   b.queueReads({0x12, 0x34});
                   // Counting written bytes 40, 00, 41, 40, 01, 41, 40, 02 from zero, index 7 is
                   // the pointer 02. Register 1 was already read, so edtOutput shows 34.
                   b.refuseByte(7);
               })
            << "S 40 00 Sr 41 [12] Sr 40 01 Sr 41 [34] Sr 40 02* P" << centered("clRed", "Data not acknowledged") << "34";
        QTest::newRow("write all") << "btnWriteAll" << none << "S 40 01 FF Sr 40 02 00 Sr 40 03 FF P" << ok << "FF";
        // Written byte 4 is the pointer 02 of the second write, so the polarity and configuration
        // registers are never sent.
        QTest::newRow("write all, polarity refused")
            << "btnWriteAll" << std::function<void(ScriptedAdapter&)>([](ScriptedAdapter& b) { b.refuseByte(4); })
            << "S 40 01 FF Sr 40 02* P" << centered("clRed", "Data not acknowledged") << "FF";
        QTest::newRow("read output, corrupted acknowledge")
            << "btnReg1Read"
            << std::function<void(ScriptedAdapter&)>([](ScriptedAdapter& b) { b.answerRead(0, 0x00, 0x00); })
            << "S 40 01 Sr 41 [00] P" << centered("clRed", "Read acknowledge corrupted") << "FF";
        QTest::newRow("write output") << "btnReg1Write" << none << "S 40 01 FF P" << ok << "FF";
        QTest::newRow("write configuration, start fails")
            << "btnReg3Write"
            << std::function<void(ScriptedAdapter&)>([](ScriptedAdapter& b) { b.failStart(0, Status::SdaStuckLow); })
            << "S(08) P" << centered("clRed", "SDA stuck low") << "FF";
    }

    void busOperationsOfTheEightBitWindow()
    {
        QFETCH(QString, button);
        QFETCH(std::function<void(ScriptedAdapter&)>, script);
        QFETCH(QString, transcript);
        QFETCH(QString, panel);
        QFETCH(QString, output);
        open("mnuPCA9554");
        // The script must run before the click so that the adapter's answers are in place when the
        // button starts its transaction.
        script(ctx->adapter);
        click(qPrintable(button));
        QCOMPARE(QString::fromStdString(bus()), transcript);
        QCOMPARE(ctx->panel0(), panel);
        QCOMPARE(field("edtOutput")->text(), output);
    }

    void readAllWithAutoWriteOnNeverWritesAndPutsTheBoxBack()
    {
        open("mnuPCA9554");
        autoWrite(true);
        ctx->adapter.queueReads({0x01, 0x02, 0x03, 0x04});
        bool panelDisabledDuringRun = false;
        // The hook fires on each bus event, so it sees the panel while the run is still in
        // progress. The checks after the click show that the panel is enabled again.
        ctx->adapter.onEvent = [&](const std::string&) {
            panelDisabledDuringRun = panelDisabledDuringRun || !get<QFrame>(QStringLiteral("pnlAll"))->isEnabled();
        };
        click("btnReadAll");
        // Even with auto write on, the values read are not written back, and the auto write box
        // stays checked.
        QCOMPARE(bus(), "S 40 00 Sr 41 [01] Sr 40 01 Sr 41 [02] Sr 40 02 Sr 41 [03] Sr 40 03 Sr 41 [04] P");
        QVERIFY(panelDisabledDuringRun);
        QVERIFY(get<QFrame>(QStringLiteral("pnlAll"))->isEnabled());
        QVERIFY(w->autoWriteBox()->isChecked());
        QCOMPARE(w->autoWriteBox()->text(), QStringLiteral("Auto Write On"));
        // Register 0 went to edtRead and register 3 to edtConfig. 0x01 has bit 0 set and bit 1
        // clear, hence High and Low.
        QCOMPARE(field("edtRead")->text(), QStringLiteral("01"));
        QCOMPARE(field("edtConfig")->text(), QStringLiteral("04"));
        QCOMPARE(box("chbReg00")->text(), QStringLiteral("High"));
        QCOMPARE(box("chbReg01")->text(), QStringLiteral("Low"));
    }

    void aReadThatChangesTheFieldWritesItBackBeforeTheReadIsReported()
    {
        open("mnuPCA9554");
        autoWrite(true);
        ctx->adapter.queueReads({0x55});
        // The read is written bytes 0 to 2 (40 01 41), so index 3 is the address of the write-back
        // that follows.
        ctx->adapter.refuseByte(3);  // the write-back's address
        click("btnReg1Read");
        // 0x55 differs from the field's FF, so auto write sends it back. That write-back is
        // refused, yet panel 0 ends with the read's success and one beep is counted.
        QCOMPARE(bus(), "S 40 01 Sr 41 [55] P S 40* P");
        QCOMPARE(field("edtOutput")->text(), QStringLiteral("55"));
        // The read's own code comes last.
        QCOMPARE(ctx->panel0(), centered("clGreen", "Transmission successful"));
        QCOMPARE(ctx->prompter.beeps, 1);
        // Reading the value the field already holds writes nothing.
        ctx->adapter.reset();
        ctx->adapter.queueReads({0x55});
        click("btnReg1Read");
        QCOMPARE(bus(), "S 40 01 Sr 41 [55] P");
    }

    void thePca9556WindowStartsWithUndefinedInputs()
    {
        open("mnuPCA9557");
        QCOMPARE(w->windowTitle(), QStringLiteral("PCA9556 / PCA9557 I/O Expanders"));
        QCOMPARE(w->slaveAddress(), 0x30);
        QCOMPARE(w->addressCombo()->count(), 8);
        QCOMPARE(field("edtRead")->text(), QString());
        // Before any read, the input boxes are partly checked and say Undefined, and edtRead is
        // empty.
        QCOMPARE(box("chbReg03")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(box("chbReg03")->text(), QStringLiteral("Undefined"));
        QCOMPARE(field("edtOutput")->text(), QStringLiteral("00"));
        QCOMPARE(field("edtPolarity")->text(), QStringLiteral("F0"));
        QCOMPARE(box("chbReg27")->text(), QStringLiteral("Inverted"));
        QCOMPARE(box("chbReg20")->text(), QStringLiteral("Not inverted"));
        QCOMPARE(get<QWidget>(QStringLiteral("grbIOConfiguration"))->property("title").toString(),
                 QStringLiteral("Register 3 (Config.)"));
        ctx->adapter.queueReads({0x81});
        click("btnReg0Read");
        QCOMPARE(bus(), "S 30 00 Sr 31 [81] P");
        QCOMPARE(field("edtRead")->text(), QStringLiteral("81"));
        // 0x81 sets only bits 7 and 0, so those two boxes read High.
        QCOMPARE(captions("chbReg0"), QStringList({"High", "Low", "Low", "Low", "Low", "Low", "Low", "High"}));
        QCOMPARE(box("chbReg07")->checkState(), Qt::Checked);
    }

    void launchVariantsAndAddressChoiceOfThe8BitWindow()
    {
        open("mnuPCA9554");
        QCOMPARE(w->windowTitle(), QStringLiteral("PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders"));
        QCOMPARE(w->addressCombo()->count(), 20);
        w->addressCombo()->setCurrentIndex(2);  // 0x44
        // Launching another variant of the same window returns the existing window and moves it to
        // the variant's address, 0xE0 here. Launching PCA9534 afterwards keeps 0xE0.
        QCOMPARE(frame->launch(QStringLiteral("mnuPCA9538")), w);
        QCOMPARE(w->addressCombo()->currentText(), QStringLiteral("0xE0"));
        frame->launch(QStringLiteral("mnuPCA9534"));
        QCOMPARE(w->slaveAddress(), 0xE0);
        w->addressCombo()->setCurrentIndex(19);  // 0xE6
        ctx->adapter.queueReads({0x00});
        click("btnReg1Write");
        click("btnReg1Read");
        // Index 19 is 0xE6, so both transactions go there: a write of the default FF to register
        // 1, then a read of it.
        QCOMPARE(bus(), "S E6 01 FF P S E6 01 Sr E7 [00] P");
    }

    // ---- 16-bit window ----

    void clickingALitOrDarkLedClearsOrSetsItsBit()
    {
        open("mnuPCA9555");
        QCOMPARE(w->windowTitle(), QStringLiteral("PCA9535/PCA9555/PCA9539 16-bit I/O Expander"));
        autoWrite(true);
        QCheckBox* led = box("chbReg20");
        // In the 16-bit window an LED is lit for a clear bit, the reverse of the 8-bit boxes.
        QVERIFY(!led->isChecked());  // dark: a set bit
        QCOMPARE(led->text(), QStringLiteral("High"));
        clickBox(led);
        QVERIFY(led->isChecked());
        QCOMPARE(led->text(), QStringLiteral("Low"));
        // Lighting bit 0 of FF clears it to FE, which goes out to register 2 alone.
        QCOMPARE(field("edtRegister2")->text(), QStringLiteral("FE"));
        QCOMPARE(bus(), "S 40 02 FE P");
    }

    void typingIntoAConfigurationFieldWritesThatRegisterAlone()
    {
        open("mnuPCA9555");
        autoWrite(true);
        field("edtConfig1")->clear();
        type("edtConfig1", QStringLiteral("0F"));
        // 0x0F leaves bits 7 to 4 clear (Output) and bits 3 to 0 set (Input). Only register 7 is
        // written, not the pair.
        QCOMPARE(bus(), "S 40 07 0F P");
        QCOMPARE(captions("chb7"), QStringList({"Output", "Output", "Output", "Output", "Input", "Input", "Input", "Input"}));
    }

    void pairReadsFillTheirOwnFields()
    {
        open("mnuPCA9555");
        ctx->adapter.queueReads({0xAA, 0x55, 0x01, 0x80});
        click("btnOutputRead");
        click("btnPolarityRead");
        // Each pair read returns two bytes, and the first of each carries a '+'. Output fills
        // edtRegister2 and edtRegister3, and polarity fills edtPolarity0 and edtPolarity1.
        // edtRegister0 is untouched.
        QCOMPARE(bus(), "S 40 02 Sr 41 [AA+] [55] P S 40 04 Sr 41 [01+] [80] P");
        QCOMPARE(field("edtRegister2")->text(), QStringLiteral("AA"));
        QCOMPARE(field("edtRegister3")->text(), QStringLiteral("55"));
        QCOMPARE(field("edtRegister0")->text(), QStringLiteral("FF"));
        QCOMPARE(field("edtPolarity0")->text(), QStringLiteral("01"));
        QCOMPARE(field("edtPolarity1")->text(), QStringLiteral("80"));
        // 0x01 has only bit 0 set and 0x80 only bit 7, so chb40 and chb57 read Inverted and chb41
        // reads Not Inverted.
        QCOMPARE(box("chb40")->text(), QStringLiteral("Inverted"));
        QCOMPARE(box("chb57")->text(), QStringLiteral("Inverted"));
        QCOMPARE(box("chb41")->text(), QStringLiteral("Not Inverted"));
        // Lit LEDs are the clear bits of 0xAA.
        QVERIFY(box("chbReg20")->isChecked() && !box("chbReg21")->isChecked());
    }

    void aPairReadWithAWrongFirstStatusReadsNoSecondByteAndChangesNothing()
    {
        open("mnuPCA9555");
        // The first read returns a bad status, so the second byte is never read and both config
        // fields keep FF.
        ctx->adapter.answerRead(0, 0x00, 0x80);
        click("btnConfigRead");
        QCOMPARE(bus(), "S 40 06 Sr 41 [00+] P");
        QCOMPARE(field("edtConfig0")->text(), QStringLiteral("FF"));
        QCOMPARE(ctx->panel0(), centered("clRed", "Read acknowledge corrupted"));
    }

    void aPairReadWritesBackEachChangedFieldBeforeItsOwnCode()
    {
        open("mnuPCA9555");
        autoWrite(true);
        ctx->adapter.queueReads({0x0F, 0xFF});
        click("btnConfigRead");
        // Only register 6 changed; register 7 already held FF.
        QCOMPARE(bus(), "S 40 06 Sr 41 [0F+] [FF] P S 40 06 0F P");
    }

    void writeAllStopsWhereTheDeviceStopsAcknowledging()
    {
        open("mnuPCA9555");
        // The written bytes run 40, 02, FF, FF, 40, 04, so index 5 is pointer 04. Writing stops
        // there, and register 6 is never sent.
        ctx->adapter.refuseByte(5);  // register pointer 04
        click("btnWriteAll");
        QCOMPARE(bus(), "S 40 02 FF FF Sr 40 04* P");
        QCOMPARE(ctx->panel0(), centered("clRed", "Data not acknowledged"));
        ctx->adapter.reset();
        click("btnWriteAll");
        // With no refusal, all three writable pairs go out as one chain of repeated starts, each
        // with its two default bytes.
        QCOMPARE(bus(), "S 40 02 FF FF Sr 40 04 00 00 Sr 40 06 FF FF P");
        ctx->adapter.reset();
        ctx->adapter.queueReads({1, 2, 3, 4, 5, 6, 7, 8});
        click("btnReadAll");
        // Bytes 1 to 8 fill registers 0 to 7 in order, so the second byte of each pair goes to the
        // odd register: 02 into edtRegister1 and 08 into edtConfig1.
        QCOMPARE(bus(), "S 40 00 Sr 41 [01+] [02] Sr 40 02 Sr 41 [03+] [04] Sr 40 04 Sr 41 [05+] [06] Sr 40 06 Sr 41 "
                        "[07+] [08] P");
        QCOMPARE(field("edtRegister1")->text(), QStringLiteral("02"));
        QCOMPARE(field("edtConfig1")->text(), QStringLiteral("08"));
    }

    void launchVariantsOfThe16BitWindow()
    {
        open("mnuPCA9555");
        QCOMPARE(w->addressCombo()->count(), 12);
        w->addressCombo()->setCurrentIndex(9);  // 0xEA
        // Launching PCA9555 again resets the address from 0xEA to 0x40. PCA9539 moves it to 0xE8,
        // and PCA9535 back to 0x40.
        frame->launch(QStringLiteral("mnuPCA9555"));
        QCOMPARE(w->slaveAddress(), 0x40);
        frame->launch(QStringLiteral("mnuPCA9539"));
        QCOMPARE(w->addressCombo()->currentText(), QStringLiteral("0xE8"));
        frame->launch(QStringLiteral("mnuPCA9535"));
        QCOMPARE(w->slaveAddress(), 0x40);
        w->addressCombo()->setCurrentIndex(10);
        click("btnInputRead");
        // Index 10 is 0xEC, so the input read starts with that address and pointer 00.
        QCOMPARE(bus().substr(0, 7), "S EC 00");
    }

    // ---- against the simulated chips ----

    void the8BitChipReadsBackItsPinsThroughTheWindow()
    {
        open("mnuPCA9554", true);
        // Low nibble outputs driving 0x0A, high nibble inputs (pulled up), two of them inverted.
        field("edtOutput")->setText(QStringLiteral("0A"));
        field("edtPolarity")->setText(QStringLiteral("30"));
        field("edtConfig")->setText(QStringLiteral("F0"));
        click("btnWriteAll");
        QCOMPARE(ctx->panel0(), centered("clGreen", "Transmission successful"));
        // The field is cleared before Read All so that the result shows the chip's own register 1.
        field("edtOutput")->setText(QStringLiteral("00"));
        click("btnReadAll");
        QCOMPARE(field("edtRead")->text(), QStringLiteral("CA"));
        QCOMPARE(field("edtOutput")->text(), QStringLiteral("0A"));
        QCOMPARE(field("edtPolarity")->text(), QStringLiteral("30"));
    }

    // The 8-bit and the 16-bit window both start at 0x40: whichever is in use
    // finds its own chip there, with the registers it left.
    void windowsSharingAnAddressEachFindTheirOwnChip()
    {
        open("mnuPCA9554", true);
        DeviceWindow* eight = w;
        // Configuration 00 makes every pin an output, so the input register should read back 3C.
        field("edtOutput")->setText(QStringLiteral("3C"));
        field("edtConfig")->setText(QStringLiteral("00"));
        click("btnWriteAll");
        // Launching the 16-bit window leaves the 8-bit one open at the same address, 0x40.
        w = frame->launch(QStringLiteral("mnuPCA9555"));
        DeviceWindow* sixteen = w;
        QCOMPARE(sixteen->slaveAddress(), 0x40);
        field("edtConfig0")->setText(QStringLiteral("00"));
        field("edtRegister2")->setText(QStringLiteral("81"));
        click("btnWriteAll");

        // Makes the window active in the MDI area and points w at it, so the following clicks and
        // fields belong to that window.
        auto activate = [this](DeviceWindow* window) {
            frame->mdiArea()->setActiveSubWindow(window->subWindow());
            w = window;
        };
        activate(eight);
        field("edtOutput")->setText(QStringLiteral("00"));
        click("btnReadAll");
        QCOMPARE(ctx->panel0(), centered("clGreen", "Transmission successful"));
        // The 8-bit window still finds 3C, not the 81 the 16-bit window wrote, and the 16-bit
        // window then finds its own 81.
        QCOMPARE(field("edtRead")->text(), QStringLiteral("3C"));
        QCOMPARE(field("edtOutput")->text(), QStringLiteral("3C"));
        activate(sixteen);
        field("edtRegister2")->setText(QStringLiteral("00"));
        click("btnReadAll");
        QCOMPARE(field("edtRegister0")->text(), QStringLiteral("81"));
        QCOMPARE(field("edtRegister2")->text(), QStringLiteral("81"));
    }

    void the16BitChipKeepsItsPairsThroughTheWindow()
    {
        open("mnuPCA9555", true);
        // Configuration 00 on port 0 makes its pins outputs, while port 1 keeps its default input
        // setting.
        field("edtConfig0")->setText(QStringLiteral("00"));
        field("edtRegister2")->setText(QStringLiteral("5A"));
        field("edtRegister3")->setText(QStringLiteral("C3"));
        click("btnWriteAll");
        field("edtRegister2")->setText(QStringLiteral("00"));
        click("btnReadAll");
        QCOMPARE(ctx->panel0(), centered("clGreen", "Transmission successful"));
        QCOMPARE(field("edtRegister0")->text(), QStringLiteral("5A"));  // port 0 all outputs
        QCOMPARE(field("edtRegister1")->text(), QStringLiteral("FF"));  // port 1 inputs, pulled up
        QCOMPARE(field("edtRegister2")->text(), QStringLiteral("5A"));
        QCOMPARE(field("edtRegister3")->text(), QStringLiteral("C3"));
    }
};

QTEST_MAIN(ExpanderTest)
#include "expander_test.moc"

// The eight LED dimmer and blinker windows against the scripted bus and the
// simulated chips: what each shows when it opens, every transaction shape with
// its failures, the refresh after Read All, the mode displays, the address
// combo that takes no typed text, and the mode switches' keys.
#include "bus/sim/led_driver.h"
#include "bus_answers.h"
#include "devices/leds/leds.h"
#include "widgets/auto_write_box.h"
#include "widgets/four_way_switch.h"

#include <QLocale>
#include <QSlider>
#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

// The bytes the reads get, with one read's acknowledge status spoiled.
Script answersSpoiling(std::vector<std::uint8_t> values, int spoiled, std::uint8_t status)
{
    // The lambda copies the values, the index and the status, so the script can run on an adapter
    // after this function has returned.
    return [values, spoiled, status](ScriptedAdapter& b) {
        // Every byte is queued first. The next line answers the read at index spoiled again, with
        // the same byte and the given status, so the byte read stays unchanged. at() throws
        // std::out_of_range if spoiled is past the end of values.
        b.queueReads(values);
        b.answerRead(spoiled, values.at(static_cast<std::size_t>(spoiled)), status);
    };
}

// Refuses the put byte counted from 0, with the address as byte 0. refusing(1) refuses the
// register byte in S C4 01* P, and refusing(2) the value in S C0 05 0D* P.
Script refusing(int put)
{
    return [put](ScriptedAdapter& b) { b.refuseByte(put); };
}

// The colour names of an LED's four labels, top to bottom.
QStringList colours(QWidget* w, const QStringList& labels)
{
    // Reads each label's colourName property in the order given, so the comparisons read in the
    // order the caller listed the labels.
    QStringList names;
    for (const QString& label : labels)
        names << control<QLabel>(w, label)->property("colourName").toString();
    return names;
}

}  // namespace

// Each test method opens a window through the rig. w is the window last opened, and window() casts
// it to the LED window type to reach selectorImage.
class LedsWindowTest : public QObject, test::WindowRig {
    Q_OBJECT

    LedDriverWindow* window() const { return static_cast<LedDriverWindow*>(w); }

private slots:
    // Runs once, before the first test function.
    void initTestCase()
    {
        // The C locale is set before the rig starts, so every text below uses a dot as its decimal
        // separator.
        QLocale::setDefault(QLocale::c());
        setUp();
    }
    // QtTest calls this after each test function, and after each data row of a data-driven one.
    void cleanup() { rig.stop(); }

    void startsFromTheChipsPowerOnValues_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        // Registers not read yet show an empty field (edtReg0=). The dimmers start with both
        // prescalers at 0 and both duty registers at 0x80, so the period is 1 / 152 = 0.007 sec
        // and the duty 128 / 256 = 50.00 %.
        QTest::newRow("PCA9530") << "mnuPCA9530" << "PCA9530 2-bit LED Dimmer"
                                 << QStringList{"cmbAddress=0xC0", "edtReg0=", "edtReg1=00", "edtReg2=80",
                                                "edtReg3=00", "edtReg4=80", "edtReg5=00", "stcPeriod0=0.007 sec",
                                                "stcFreq0=152.00 Hz", "stcDC0=50.00 %", "stcPeriod1=0.007 sec",
                                                "stcFreq1=152.00 Hz", "stcDC1=50.00%", "lblPWM1Rate=PWM1 Rate",
                                                "lblPWM0Rate=PWM0 Rate", "lblOn=On", "lblOff=Off",
                                                "lblLED1Off=Off", "grbRegisters=Registers",
                                                "AdvGlowButton1=Read Input Reg.", "AdvGlowButton2=Read All",
                                                "btnWrite=Write All", "chbAutoWrite=Auto Write Off"};
        QTest::newRow("PCA9533") << "mnuPCA9533" << "PCA9533 4-bit LED Dimmer"
                                 << QStringList{"cmbAddress=0xC4", "edtReg0=", "edtReg1=00", "edtReg5=00",
                                                "stcFreq0=152.00 Hz", "stcDC1=50.00%", "lblLED3PWM1=PWM1 Rate",
                                                "lblLED3Off=Off", "grbRegisters=Registers (hex)",
                                                "btnReadInput=Read Input Reg.", "btnRead=Read All"};
        // The 8-bit and 16-bit dimmers show the starting frequency with three decimals, where the
        // PCA9530 and PCA9533 show two.
        QTest::newRow("PCA9531") << "mnuPCA9531" << "PCA9531 8-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xCC", "edtReg0=", "edtReg1=00", "edtReg2=80",
                                                "edtReg5=00", "edtReg6=00", "stcPeriod0=0.007 sec",
                                                "stcFreq0=152.000 Hz", "stcDC0=50.00 %", "stcDC1=50.00%",
                                                "lblLED0=OFF", "lblLED7=OFF", "btnReadAll=Read All"};
        // With two input registers, every PCA9532 register sits one place higher. Prescaler 0 is
        // edtReg2, and the four LED selectors end at edtReg9.
        QTest::newRow("PCA9532") << "mnuPCA9532" << "PCA9532 16-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xC0", "edtReg0=", "edtReg1=", "edtReg2=00",
                                                "edtReg3=80", "edtReg4=00", "edtReg5=80", "edtReg6=00", "edtReg9=00",
                                                "stcFreq1=152.000 Hz", "lblLED15=OFF"};
        // The blinkers start with every LED off (mode 1) and both prescalers at
        // 255: 256 / 38 seconds in the PCA9550 and PCA9551, 256 / 44 in the
        // PCA9552 and PCA9553.
        QTest::newRow("PCA9550") << "mnuPCA9550" << "PCA9550 2-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xC0", "edtReg0=", "edtReg1=FF", "edtReg2=80",
                                                "edtReg3=FF", "edtReg4=80", "edtReg5=05", "stcPeriod0=6.737 sec",
                                                "stcFreq0=0.14844 Hz", "stcDC0=50.00 %", "stcDC1=50.00%",
                                                "lblLED0=OFF", "lblLED1=OFF", "grbRegisters=Registers",
                                                "AdvGlowButton1=Read Input Reg.", "AdvGlowButton2=Read All"};
        // The PCA9550 and PCA9553 show the frequency with five decimals: 38 / 256 = 0.1484375
        // gives 0.14844, and 44 / 256 = 0.171875 gives 0.17188. The PCA9551 and PCA9552 show
        // three.
        QTest::newRow("PCA9553") << "mnuPCA9553" << "PCA9553 4-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xC4", "edtReg1=FF", "edtReg5=55",
                                                "stcPeriod1=5.818 sec", "stcFreq1=0.17188 Hz", "stcDC0=50.00 %",
                                                "lblLED0PWM1=PWM1 Rate", "lblLED0Off=Off", "lblLED0On=On",
                                                "grbRegisters=Registers (hex)", "btnReadAll=Read All"};
        // Here every selector starts at 0x55, with each two-bit field at mode 1. The 2-bit PCA9550
        // has only its low four bits set, 0x05.
        QTest::newRow("PCA9551") << "mnuPCA9551" << "PCA9551 8-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xCC", "edtReg0=", "edtReg1=FF", "edtReg5=55",
                                                "edtReg6=55", "stcPeriod0=6.737 sec", "stcFreq0=0.148 Hz",
                                                "stcDC0=50.00 %", "stcDC1=50.00%", "lblLED7=OFF"};
        QTest::newRow("PCA9552") << "mnuPCA9552" << "PCA9552 16-bit LED Driver / Blinker"
                                 << QStringList{"cmbAddress=0xC0", "edtReg0=", "edtReg1=", "edtReg2=FF",
                                                "edtReg6=55", "edtReg9=55", "stcPeriod0=5.818 sec",
                                                "stcFreq0=0.172 Hz", "lblLED15=OFF", "lblLED0=OFF"};
    }
    void startsFromTheChipsPowerOnValues()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        checkStart(item, caption, shown);
        // item.mid(3) drops the three-letter mnu prefix, so mnuPCA9530 must report PCA9530.
        QCOMPARE(w->simulatedChip(), item.mid(3));
    }

    void hintsFollowTheRegisterCount_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("hints");  // "control=hint"
        // Each entry is control=tooltip. The register ranges in the Write and Read hints match the
        // transactions rows: five bytes follow the control byte in the PCA9530's Write All, and
        // six come back in its Read All.
        QTest::newRow("PCA9530") << "mnuPCA9530"
                                 << QStringList{"btnWrite=Write registers 1 through 5",
                                                "AdvGlowButton2=Read registers 0 through 5",
                                                "AdvGlowButton1=Read input register",
                                                "trbPeriod0=Change the period (frequency) of PWM0",
                                                "trbDC1=Change the Duty Cyle of PWM1"};
        QTest::newRow("PCA9551") << "mnuPCA9551"
                                 << QStringList{"btnWrite=Write registers 1 through 6",
                                                "btnReadAll=Read registers 0 through 6"};
        // Registers 2 through 9 match the eight value bytes in the PCA9552's Write All transcript.
        QTest::newRow("PCA9552") << "mnuPCA9552"
                                 << QStringList{"btnWrite=Write registers 2 through 9",
                                                "btnReadAll=Read registers 0 through 9",
                                                "chbAutoWrite=Enable/disable auto write feature",
                                                "grbLEDSelect=Select the LED operation mode"};
    }
    void hintsFollowTheRegisterCount()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, hints);
        open(qPrintable(item));
        for (const QString& hint : hints) {
            // The name is the text before the first '='. Comparing the rebuilt name=tooltip pair
            // against the row puts the control's name in any failure message.
            const QString name = hint.section(QLatin1Char('='), 0, 0);
            QCOMPARE(name + QLatin1Char('=') + control(w, name)->toolTip(), hint);
        }
    }

    void registerLabelsNameTheirLeds()
    {
        open("mnuPCA9532");
        QStringList labels;
        // findChildren searches the group box recursively, and the expected list depends on the
        // order in which it yields the labels.
        for (QLabel* label : control<QWidget>(w, QStringLiteral("grbRegisters"))->findChildren<QLabel*>())
            labels << label->text();
        // Two labels for the two input registers, then the prescaler and PWM pairs, then four
        // selectors of four LEDs each.
        QCOMPARE(labels, (QStringList{"Input Register", "Input Register", "Frequency Prescaler 0", "PWM Register 0",
                                      "Frequency Prescaler 1", "PWM Register 1", "LED Selector 0-3",
                                      "LED Selector 4-7", "LED Selector 8-11", "LED Selector 12-15"}));
        open("mnuPCA9550");
        // The 2-bit PCA9550 ends with a single selector, covering LEDs 0 and 1.
        QCOMPARE(control<QWidget>(w, QStringLiteral("grbRegisters"))->findChildren<QLabel*>().last()->text(),
                 QStringLiteral("LED Selector 0-1"));
    }

    void transactions_data()
    {
        // Each row gives the menu item, the steps, the bus script, the expected bus transcript,
        // the expected panel status and the control=text pairs, in the order the rows below stream
        // them.
        addRowColumns();
        // Single writes under Auto Write, from switches and sliders.
        QTest::newRow("PCA9530 LED 1 to PWM0 after LED 0 on")
            << "mnuPCA9530" << QStringList{"check chbAutoWrite", "move vswLED0 1", "move vswLED1 2"} << none
            << "S C0 05 01 P S C0 05 09 P" << kOk << QStringList{"edtReg5=09"};
        // LED 6 is the third field of the second selector, register 6. Mode 3 shifted left by 4
        // gives 0x30, and register 5 is left as it was.
        QTest::newRow("PCA9531 LED 6 to PWM1")
            << "mnuPCA9531" << QStringList{"check chbAutoWrite", "move vswLED6 3"} << none << "S CC 06 30 P" << kOk
            << QStringList{"edtReg6=30", "lblLED6=PWM1", "edtReg5=00"};
        // On the blinkers mode 0 is on, so clearing LED 0's field in 0x05 leaves 0x04.
        QTest::newRow("PCA9550 LED 0 on") << "mnuPCA9550" << QStringList{"check chbAutoWrite", "move vswLED0 0"}
                                          << none << "S C0 05 04 P" << kOk
                                          << QStringList{"edtReg5=04", "lblLED0=ON", "lblLED1=OFF"};
        // LED 15 is the top field of register 9. Changing that field in 0x55 from 1 to 2 gives
        // 0x95.
        QTest::newRow("PCA9552 LED 15 to PWM0")
            << "mnuPCA9552" << QStringList{"check chbAutoWrite", "move vswLED15 2"} << none << "S C0 09 95 P" << kOk
            << QStringList{"edtReg9=95", "lblLED15=PWM0"};
        // Register 4 is the PCA9532's second prescaler. 0x9D is 157, and the period is (157 + 1) /
        // 152 = 1.039 sec; period 0 keeps its text.
        QTest::newRow("PCA9532 period 1 at 157")
            << "mnuPCA9532" << QStringList{"check chbAutoWrite", "move trbPeriod1 157"} << none << "S C0 04 9D P"
            << kOk << QStringList{"edtReg4=9D", "stcPeriod1=1.039 sec", "stcFreq1=0.962 Hz", "stcPeriod0=0.007 sec"};
        // Duty 8 / 256 = 3.125 %, shown rounded up to 3.13 %.
        QTest::newRow("PCA9533 duty 0 at 8") << "mnuPCA9533" << QStringList{"check chbAutoWrite", "move trbDC0 8"}
                                             << none << "S C4 02 08 P" << kOk
                                             << QStringList{"edtReg2=08", "stcDC0=3.13 %"};
        // Period (2 + 1) / 44 = 0.068 sec. The frequency, 44 / 3 = 14.6667 Hz, is cut to six
        // significant digits and padded to five decimals.
        QTest::newRow("PCA9553 period 0 at 2: six significant digits")
            << "mnuPCA9553" << QStringList{"check chbAutoWrite", "move trbPeriod0 2"} << none << "S C4 01 02 P"
            << kOk << QStringList{"edtReg1=02", "stcPeriod0=0.068 sec", "stcFreq0=14.66670 Hz"};
        // Position 0 still writes a byte, and it shows 1 / 38 = 0.026 sec and 38 Hz.
        QTest::newRow("PCA9550 period 0 at 0") << "mnuPCA9550"
                                               << QStringList{"check chbAutoWrite", "move trbPeriod0 0"} << none
                                               << "S C0 01 00 P" << kOk
                                               << QStringList{"stcPeriod0=0.026 sec", "stcFreq0=38.00000 Hz"};
        // Without Auto Write, the controls and their register fields still follow the moves, but
        // nothing reaches the bus. On this blinker duty 8 shows inverted: (256 - 8) / 256 = 96.88
        // %.
        QTest::newRow("PCA9551 duty 1 at 8, inverted, no Auto Write: nothing sent")
            << "mnuPCA9551" << QStringList{"move trbDC1 8", "move vswLED0 0"} << none << "" << kNothing
            << QStringList{"edtReg4=08", "stcDC1=96.88 %", "edtReg5=54", "lblLED0=ON"};
        // Each valueChanged step is a write of its own. 129 and 130 go out as 0x81 and 0x82, and
        // 130 / 256 = 50.78 %.
        QTest::newRow("PCA9552 each step of a drag writes once")
            << "mnuPCA9552" << QStringList{"check chbAutoWrite", "move trbDC0 129", "move trbDC0 130"} << none
            << "S C0 03 81 P S C0 03 82 P" << kOk << QStringList{"stcDC0=50.78 %"};

        // Write All from fresh windows.
        QTest::newRow("PCA9530 Write All") << "mnuPCA9530" << QStringList{"click btnWrite"} << none
                                           << "S C0 11 00 80 00 80 00 P" << kOk << QStringList{};
        // Write All sends the window's register values after one control byte. From a fresh window
        // these are the power-on values the opening rows show.
        QTest::newRow("PCA9533 Write All") << "mnuPCA9533" << QStringList{"click btnWrite"} << none
                                           << "S C4 11 00 80 00 80 00 P" << kOk << QStringList{};
        QTest::newRow("PCA9531 Write All") << "mnuPCA9531" << QStringList{"click btnWrite"} << none
                                           << "S CC 11 00 80 00 80 00 00 P" << kOk << QStringList{};
        // The PCA9532's Write All starts at register 2, past its two input registers, so its
        // control byte is 12 where the 2-, 4- and 8-bit windows send 11.
        QTest::newRow("PCA9532 Write All") << "mnuPCA9532" << QStringList{"click btnWrite"} << none
                                           << "S C0 12 00 80 00 80 00 00 00 00 P" << kOk << QStringList{};
        QTest::newRow("PCA9550 Write All") << "mnuPCA9550" << QStringList{"click btnWrite"} << none
                                           << "S C0 11 FF 80 FF 80 05 P" << kOk << QStringList{};
        QTest::newRow("PCA9553 Write All") << "mnuPCA9553" << QStringList{"click btnWrite"} << none
                                           << "S C4 11 FF 80 FF 80 55 P" << kOk << QStringList{};
        QTest::newRow("PCA9551 Write All") << "mnuPCA9551" << QStringList{"click btnWrite"} << none
                                           << "S CC 11 FF 80 FF 80 55 55 P" << kOk << QStringList{};
        QTest::newRow("PCA9552 Write All") << "mnuPCA9552" << QStringList{"click btnWrite"} << none
                                           << "S C0 12 FF 80 FF 80 55 55 55 55 P" << kOk << QStringList{};
        // Picking item 1 turns the address to 0xC2. Prescaler 1 at 7 is the third value byte, and
        // LED 5 in mode 2 puts 0x08 in the second selector.
        QTest::newRow("PCA9531 Write All sends what the controls were moved to")
            << "mnuPCA9531" << QStringList{"pick cmbAddress 1", "move trbPeriod1 7", "move vswLED5 2", "click btnWrite"}
            << none << "S C2 11 00 80 07 80 00 08 P" << kOk << QStringList{};

        // Read Input.
        QTest::newRow("PCA9530 Read Input") << "mnuPCA9530" << QStringList{"click AdvGlowButton1"} << answers({0x02})
                                            << "S C0 00 Sr C1 [02] P" << kOk << QStringList{"edtReg0=02"};
        QTest::newRow("PCA9533 Read Input") << "mnuPCA9533" << QStringList{"click btnReadInput"} << answers({0x0E})
                                            << "S C4 00 Sr C5 [0E] P" << kOk << QStringList{"edtReg0=0E"};
        // With two input registers, Read Input reads two bytes starting at register 0; the + after
        // the first marks that another read follows.
        QTest::newRow("PCA9532 Read Input reads both input registers")
            << "mnuPCA9532" << QStringList{"click btnReadInput"} << answers({0x12, 0x34})
            << "S C0 10 Sr C1 [12+] [34] P" << kOk << QStringList{"edtReg0=12", "edtReg1=34"};
        QTest::newRow("PCA9552 Read Input reads both input registers")
            << "mnuPCA9552" << QStringList{"click btnReadInput"} << answers({0xAB, 0xCD})
            << "S C0 10 Sr C1 [AB+] [CD] P" << kOk << QStringList{"edtReg0=AB", "edtReg1=CD"};
        // With no chip answering, the transcript ends at the refused address byte and the input
        // field stays empty.
        QTest::newRow("PCA9551 Read Input from nobody changes nothing")
            << "mnuPCA9551" << QStringList{"click btnReadInput"} << absent << "S CC* P" << kAddressNack
            << QStringList{"edtReg0="};
        // A spoiled first byte ends the read at once, and neither input field is filled.
        QTest::newRow("PCA9532 Read Input with a spoiled first byte changes nothing")
            << "mnuPCA9532" << QStringList{"click btnReadInput"} << answersSpoiling({0x12, 0x34}, 0, 0x80)
            << "S C0 10 Sr C1 [12+] P" << kCorrupt << QStringList{"edtReg0=", "edtReg1="};

        // Read All: from register 1 onwards, register 0 last by the wrap-around.
        QTest::newRow("PCA9530 Read All") << "mnuPCA9530" << QStringList{"click AdvGlowButton2"}
                                          << answers({0x01, 0x02, 0x03, 0x04, 0x05, 0x06})
                                          << "S C0 11 Sr C1 [01+] [02+] [03+] [04+] [05+] [06] P" << kOk
                                          << QStringList{"edtReg0=06", "edtReg1=01", "edtReg5=05"};
        // The six bytes arrive for registers 1 to 5 and then 0, so the last byte, 06, lands in
        // edtReg0 and the fourth, 04, in edtReg4.
        QTest::newRow("PCA9533 Read All") << "mnuPCA9533" << QStringList{"click btnRead"}
                                          << answers({0x01, 0x02, 0x03, 0x04, 0x05, 0x06})
                                          << "S C4 11 Sr C5 [01+] [02+] [03+] [04+] [05+] [06] P" << kOk
                                          << QStringList{"edtReg0=06", "edtReg4=04"};
        QTest::newRow("PCA9551 Read All")
            << "mnuPCA9551" << QStringList{"click btnReadAll"} << answers({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07})
            << "S CC 11 Sr CD [01+] [02+] [03+] [04+] [05+] [06+] [07] P" << kOk
            << QStringList{"edtReg0=07", "edtReg6=06"};
        // Ten bytes arrive, for registers 1 to 9 and then 0. The first, 0x11, is input register 1,
        // and the last, 0x10, is input register 0.
        QTest::newRow("PCA9552 Read All")
            << "mnuPCA9552" << QStringList{"click btnReadAll"}
            << answers({0x11, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10})
            << "S C0 11 Sr C1 [11+] [02+] [03+] [04+] [05+] [06+] [07+] [08+] [09+] [10] P" << kOk
            << QStringList{"edtReg0=10", "edtReg1=11", "edtReg2=02", "edtReg9=09"};
        // The register fields keep their power-on values when the address is refused.
        QTest::newRow("PCA9550 Read All from nobody")
            << "mnuPCA9550" << QStringList{"click AdvGlowButton2"} << absent << "S C0* P" << kAddressNack
            << QStringList{"edtReg1=FF"};

        // A bad acknowledge status before the last byte: the 8-bit windows read
        // one more byte as the last; the others stop at once.
        QTest::newRow("PCA9531 Read All spoiled early: one more byte")
            << "mnuPCA9531" << QStringList{"click btnReadAll"} << answersSpoiling({0x01, 0x02, 0x03}, 2, 0x80)
            << "S CC 11 Sr CD [01+] [02+] [03+] [FF] P" << kCorrupt << QStringList{"edtReg1=00", "edtReg0="};
        // Spoiled at index 0, the PCA9551 still reads one more byte, FF, as the last, and no
        // register field changes from what it showed.
        QTest::newRow("PCA9551 Read All spoiled early: one more byte")
            << "mnuPCA9551" << QStringList{"click btnReadAll"} << answersSpoiling({0x01}, 0, 0x80)
            << "S CC 11 Sr CD [01+] [FF] P" << kCorrupt << QStringList{"edtReg1=FF"};
        // On an adapter that moves whole messages the status of a read is known
        // only after its STOP, so no byte can follow it.
        const auto asMessages = [](Script script) {
            // Returns a new Script that switches the adapter to moving whole messages and then
            // runs the given script on the same adapter.
            return Script([script](ScriptedAdapter& b) {
                b.setMovesMessages(true);
                script(b);
            });
        };
        // The same spoiled read as the first 8-bit row, but the transcript ends at the spoiled
        // byte, with no extra FF.
        QTest::newRow("PCA9531 Read All spoiled early as messages: no byte more")
            << "mnuPCA9531" << QStringList{"click btnReadAll"}
            << asMessages(answersSpoiling({0x01, 0x02, 0x03}, 2, 0x80)) << "S CC 11 Sr CD [01+] [02+] [03+] P"
            << kCorrupt << QStringList{"edtReg1=00", "edtReg0="};
        QTest::newRow("PCA9551 Read All spoiled early as messages: no byte more")
            << "mnuPCA9551" << QStringList{"click btnReadAll"} << asMessages(answersSpoiling({0x01}, 0, 0x80))
            << "S CC 11 Sr CD [01+] P" << kCorrupt << QStringList{"edtReg1=FF"};
        // Here the spoiled status comes on the final byte, so no byte follows. The read is still
        // reported as corrupt, and every field stays as it was.
        QTest::newRow("PCA9551 Read All spoiled on its last byte: nothing more")
            << "mnuPCA9551" << QStringList{"click btnReadAll"}
            << answersSpoiling({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, 6, 0x00)
            << "S CC 11 Sr CD [01+] [02+] [03+] [04+] [05+] [06+] [07] P" << kCorrupt
            << QStringList{"edtReg0=", "edtReg1=FF"};
        // Unlike the 8-bit windows, the PCA9530 stops right after the spoiled byte, and edtReg1
        // keeps its power-on 00.
        QTest::newRow("PCA9530 Read All spoiled early: STOP at once")
            << "mnuPCA9530" << QStringList{"click AdvGlowButton2"} << answersSpoiling({0x01, 0x02, 0x03}, 2, 0x80)
            << "S C0 11 Sr C1 [01+] [02+] [03+] P" << kCorrupt << QStringList{"edtReg1=00"};
        QTest::newRow("PCA9552 Read All spoiled early: STOP at once")
            << "mnuPCA9552" << QStringList{"click btnReadAll"} << answersSpoiling({0x01}, 0, 0x80)
            << "S C0 11 Sr C1 [01+] P" << kCorrupt << QStringList{"edtReg1="};
        // The refused control byte ends the transaction before any repeated start, so nothing is
        // read.
        QTest::newRow("PCA9531 Read All with a refused control byte: no read at all")
            << "mnuPCA9531" << QStringList{"click btnReadAll"} << refusing(1) << "S CC 11* P" << kDataNack
            << QStringList{};

        // Auto Write goes off when a single write fails, and stays as it is
        // whatever Write All meets.
        QTest::newRow("PCA9533 refused register byte switches Auto Write off")
            << "mnuPCA9533" << QStringList{"check chbAutoWrite", "move trbPeriod0 5", "move trbPeriod0 6"}
            << refusing(1) << "S C4 01* P" << kDataNack
            << QStringList{"chbAutoWrite=Auto Write Off", "edtReg1=06", "stcPeriod0=0.046 sec"};
        // The first move, to 3, turns 0x05 into 0x0D and is refused. Auto Write goes off, so the
        // move to 2 only updates the field, to 0x09.
        QTest::newRow("PCA9550 refused value switches Auto Write off")
            << "mnuPCA9550" << QStringList{"check chbAutoWrite", "move vswLED1 3", "move vswLED1 2"} << refusing(2)
            << "S C0 05 0D* P" << kDataNack << QStringList{"chbAutoWrite=Auto Write Off", "edtReg5=09"};
        // Refusing put byte 2, the first register value, ends the Write All right after it.
        QTest::newRow("PCA9552 refused Write All leaves Auto Write on")
            << "mnuPCA9552" << QStringList{"check chbAutoWrite", "click btnWrite"} << refusing(2) << "S C0 12 FF* P"
            << kDataNack << QStringList{"chbAutoWrite=Auto Write On"};
        // failStart(0, ...) fails the first START with SdaStuckLow, and the panel shows the
        // centered red text for that status.
        QTest::newRow("PCA9531 Write All with a stuck line leaves Auto Write on")
            << "mnuPCA9531" << QStringList{"check chbAutoWrite", "click btnWrite"}
            << Script([](ScriptedAdapter& b) { b.failStart(0, Status::SdaStuckLow); }) << "S(08) P"
            << centered("clRed", "SDA stuck low") << QStringList{"chbAutoWrite=Auto Write On"};
        // Auto Write was never checked here, so the row shows that a failed Write All does not
        // turn it on.
        QTest::newRow("PCA9530 Write All from nobody leaves Auto Write off")
            << "mnuPCA9530" << QStringList{"click btnWrite"} << absent << "S C0* P" << kAddressNack
            << QStringList{"chbAutoWrite=Auto Write Off"};
    }
    void transactions() { runCurrentRow(); }

    // Read All with Auto Write on: every control follows the bytes read, nothing
    // is written, and Auto Write is on again afterwards.
    void readAllRefreshesWithoutWriting()
    {
        open("mnuPCA9531");
        runStep(w, "check chbAutoWrite");
        // Clearing here means the transcript compared below starts at the Read All.
        ctx().adapter.clearTranscript();
        // Starts true and can only turn false: a slider change seen while the window reports Auto
        // Write on clears it.
        bool autoWriteOffDuringRefresh = true;
        // trbPeriod0 moves from 0 to 157 during the refresh, so this slot does run and the check
        // means something.
        connect(control<QSlider>(w, "trbPeriod0"), &QSlider::valueChanged, this,
                [&] { autoWriteOffDuringRefresh = autoWriteOffDuringRefresh && !w->autoWriteOn(); });
        // PSC0, PWM0, PSC1 (as it is), PWM1 (as it is), LS0, LS1, INPUT.
        ctx().adapter.queueReads({0x9D, 0x08, 0x00, 0x80, 0xE4, 0x1B, 0x5A});
        runStep(w, "click btnReadAll");
        QCOMPARE(bus(), QStringLiteral("S CC 11 Sr CD [9D+] [08+] [00+] [80+] [E4+] [1B+] [5A] P"));
        QCOMPARE(ctx().panel0(), kOk);
        QVERIFY(autoWriteOffDuringRefresh);
        // LS0 0xE4 holds modes 0, 1, 2 and 3 for LEDs 0 to 3, and LS1 0x1B holds modes 3, 2, 1 and
        // 0 for LEDs 4 to 7. On this dimmer mode 0 reads OFF and mode 1 reads ON.
        compareShown(w, {"chbAutoWrite=Auto Write On", "edtReg0=5A", "edtReg1=9D", "edtReg2=08", "edtReg3=00",
                         "edtReg4=80", "edtReg5=E4", "edtReg6=1B", "stcPeriod0=1.039 sec", "stcFreq0=0.962 Hz",
                         "stcDC0=3.13 %", "lblLED0=OFF", "lblLED1=ON", "lblLED2=PWM0", "lblLED3=PWM1",
                         "lblLED4=PWM1", "lblLED5=PWM0", "lblLED6=ON", "lblLED7=OFF"});
        // Sliders that read their own position did not move, so their texts
        // are still the first ones.
        compareShown(w, {"stcFreq1=152.000 Hz", "stcDC1=50.00%"});
        QCOMPARE(control<QSlider>(w, "trbPeriod0")->value(), 157);
        QCOMPARE(control<QSlider>(w, "trbDC0")->value(), 8);
        const int modes[] = {0, 1, 2, 3, 3, 2, 1, 0};
        for (int led = 0; led < 8; ++led)
            QCOMPARE(control<FourWaySwitch>(w, QStringLiteral("vswLED%1").arg(led))->value(), modes[led]);
        // selectorImage gives back the selector bytes exactly as they were read.
        QCOMPARE(window()->selectorImage(0), 0xE4);
        QCOMPARE(window()->selectorImage(1), 0x1B);
        // The image read is what the next single write starts from.
        runStep(w, "move vswLED4 0");
        // Clearing LED 4's two low bits in 0x1B gives 0x18, written to register 6. section(-4)
        // takes the last four words of the transcript.
        QCOMPARE(bus().section(QLatin1Char(' '), -4), QStringLiteral("CC 06 18 P"));
    }

    void readAllLightsTheLabelsOfTheModesRead()
    {
        open("mnuPCA9553");
        // The bytes are for registers 1 to 5 and then the input register. The fifth, 0xE4, puts
        // LEDs 0 to 3 in modes 0, 1, 2 and 3.
        ctx().adapter.queueReads({0xFF, 0x80, 0xFF, 0x80, 0xE4, 0x0F});
        runStep(w, "click btnReadAll");
        QCOMPARE(ctx().panel0(), kOk);
        // The labels run top to bottom from PWM1 to On. On this blinker mode 0 is On, so mode m
        // lights the label at index 3 - m.
        const QStringList order{"PWM1", "PWM0", "Off", "On"};
        const QStringList lit[] = {{"clRed", "clRed", "clRed", "clGreen"},
                                   {"clRed", "clRed", "clGreen", "clRed"},
                                   {"clRed", "clGreen", "clRed", "clRed"},
                                   {"clGreen", "clRed", "clRed", "clRed"}};
        for (int led = 0; led < 4; ++led) {
            QStringList labels;
            for (const QString& mode : order)
                labels << QStringLiteral("lblLED%1%2").arg(led).arg(mode);
            QCOMPARE(colours(w, labels), lit[led]);
        }
        // Besides carrying the colourName property, the lit label's text is painted in RGB (0,
        // 128, 0).
        QCOMPARE(control<QLabel>(w, "lblLED2PWM0")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    }

    // The PCA9530's first LED has labels of its own; its LED 1 the LED-named ones.
    void dimmerLabelsFollowTheSwitch()
    {
        open("mnuPCA9530");
        const QStringList led0{"lblPWM1Rate", "lblPWM0Rate", "lblOn", "lblOff"};
        const QStringList led1{"lblLED1PWM1", "lblLED1PWM0", "lblLED1On", "lblLED1Off"};
        // The power-on selector 0x00 puts LED 0 in mode 0, which on this dimmer is Off.
        QCOMPARE(colours(w, led0), (QStringList{"clRed", "clRed", "clRed", "clGreen"}));
        runSteps(w, {"move vswLED0 1", "move vswLED1 2"});
        QCOMPARE(colours(w, led0), (QStringList{"clRed", "clRed", "clGreen", "clRed"}));
        QCOMPARE(colours(w, led1), (QStringList{"clRed", "clGreen", "clRed", "clRed"}));
        // LED 0 in mode 1 and LED 1 in mode 2 give 0x01 | 0x08 = 0x09.
        QCOMPARE(window()->selectorImage(0), 0x09);
        // Each label sits at the height of its switch position.
        auto* modeSwitch = control<FourWaySwitch>(w, "vswLED1");
        for (int mode = 0; mode < 4; ++mode) {
            // led1 lists the labels top to bottom, so position m pairs with index 3 - m: mode 0 is
            // the bottom Off label, and mode 3 the top PWM1 one.
            QLabel* label = control<QLabel>(w, led1.at(3 - mode));
            const int labelMiddle = label->mapTo(w, label->rect().center()).y();
            // The label's centre and the switch band are both mapped into window coordinates
            // before they are compared.
            const QRect band = modeSwitch->positionRect(mode).translated(modeSwitch->mapTo(w, QPoint(0, 0)));
            QVERIFY2(band.top() <= labelMiddle && labelMiddle <= band.bottom(), qPrintable(led1.at(3 - mode)));
        }
    }

    void switchesStepWithTheKeysAndTheMouse()
    {
        open("mnuPCA9551");
        runStep(w, "check chbAutoWrite");
        auto* modeSwitch = control<FourWaySwitch>(w, "vswLED0");
        // The switch needs focus for the key clicks to reach it.
        modeSwitch->setFocus();
        QTest::keyClick(modeSwitch, Qt::Key_Up);    // 1 -> 2
        QTest::keyClick(modeSwitch, Qt::Key_Up);    // 3
        // Already at 3, the switch neither moves nor writes, which is why the transcript holds
        // four writes for five inputs.
        QTest::keyClick(modeSwitch, Qt::Key_Up);    // stays at 3
        QTest::keyClick(modeSwitch, Qt::Key_Home);  // 0
        QTest::mouseClick(modeSwitch, Qt::LeftButton, {}, modeSwitch->positionRect(2).center());
        // Starting from 0x55, LED 0's field becomes 2, 3, 0 and 2 in turn, giving 0x56, 0x57, 0x54
        // and 0x56.
        QCOMPARE(bus(), QStringLiteral("S CC 05 56 P S CC 05 57 P S CC 05 54 P S CC 05 56 P"));
        QCOMPARE(modeSwitch->value(), 2);
        QCOMPARE(shown(w, "lblLED0"), QStringLiteral("PWM0"));
    }

    // Typed text is never an item of its own: an address of the list chooses
    // that item, anything else is dropped when the field is left.
    void theEditableAddressTakesOnlyItsItems()
    {
        // Both windows have an editable address combo with two items. The PCA9533 check at the end
        // covers a combo that is not editable.
        for (const char* item : {"mnuPCA9530", "mnuPCA9550"}) {
            open(item);
            auto* combo = control<QComboBox>(w, "cmbAddress");
            QVERIFY(combo->isEditable());
            QLineEdit* edit = combo->lineEdit();
            edit->setFocus();
            edit->selectAll();
            // 0x5 is not an item, so Return neither adds it nor changes the address.
            QTest::keyClicks(edit, QStringLiteral("0x5"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(combo->count(), 2);
            QCOMPARE(edit->text(), QStringLiteral("0xC0"));
            QCOMPARE(w->slaveAddress(), 0xC0);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("0xC2"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->currentIndex(), 1);
            QCOMPARE(w->slaveAddress(), 0xC2);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("zz"));
            // Moving the focus away, with no Return, is enough to drop the typed zz and bring back
            // the current item's text.
            control<QWidget>(w, "btnWrite")->setFocus();
            QCOMPARE(edit->text(), QStringLiteral("0xC2"));
            QCOMPARE(combo->count(), 2);
            runStep(w, "click btnWrite");
            // Write All then addresses 0xC2, so the item chosen earlier is the address the bus
            // uses.
            QVERIFY(bus().startsWith(QStringLiteral("S C2 11 ")));
        }
        open("mnuPCA9533");
        QVERIFY(!control<QComboBox>(w, "cmbAddress")->isEditable());
    }

    // On the simulated bus the input registers show the pins the LED modes drive.
    void readInputShowsThePinsOfTheSimulatedChip()
    {
        open("mnuPCA9552", true);
        // On this blinker mode 0 is on. With LED 0 and LED 9 on, their input bits read 0, so input
        // 0 reads 0xFE and input 1 reads 0xFD.
        runSteps(w, {"check chbAutoWrite", "move vswLED0 0", "move vswLED9 0", "click btnReadInput"});
        QCOMPARE(ctx().panel0(), kOk);
        compareShown(w, {"edtReg0=FE", "edtReg1=FD"});
        // LED 3 blinking at PWM0 with a 0 duty register never lights.
        runSteps(w, {"move trbDC0 0", "move vswLED3 2", "click btnReadAll"});
        // Selector 0 goes from 0x54 to 0x94 with LED 3 in mode 2, and selector 2 holds 0x51 from
        // LED 9. The inputs are unchanged.
        compareShown(w, {"edtReg0=FE", "edtReg1=FD", "edtReg6=94", "edtReg8=51", "lblLED3=PWM0"});
        // The chip at address 0xC0 on the simulated bus must be a LedDriver, and its register 6
        // must hold the byte the window wrote.
        auto* chip = dynamic_cast<sim::LedDriver*>(ctx().simulated->bus().chipAt(0xC0));
        QVERIFY(chip);
        QCOMPARE(chip->reg(6), 0x94);
    }
};

// QTEST_MAIN creates the application object and runs each private slot of LedsWindowTest as a
// test.
QTEST_MAIN(LedsWindowTest)
#include "leds_window_test.moc"

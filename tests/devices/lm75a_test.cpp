// The LM75A window against the scripted bus and the simulated sensor: every
// register read and write, the arrows at their ends, the configuration combos,
// Read All and Write All, and the sampling that feeds the strip chart.
#include "bus/sim/lm75a.h"
#include "devices/lm75a/lm75a_window.h"
#include "bus_answers.h"
#include "widgets/strip_chart.h"

#include <QLocale>
#include <QSpinBox>
#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

// Builds a step list that clicks the named control n times, for example clicks("spnTOSDown", 2)
// gives two "click spnTOSDown" steps; n of zero or less gives an empty list.
QStringList clicks(const QString& name, int n)
{
    QStringList steps;
    for (int i = 0; i < n; ++i)
        steps << QStringLiteral("click ") + name;
    return steps;
}

} // namespace

// Inherits the rig privately. w is the window under test, rig owns the frame and the test context,
// and each slot reopens or reuses the window through open().
class Lm75aTest : public QObject, test::WindowRig {
    Q_OBJECT

    TfrmLM75A* window() const { return static_cast<TfrmLM75A*>(w); }

private slots:
    // The C locale makes every decimal shown use a point, so texts such as "25.000°C" compare the
    // same on any machine. setUp runs once for the whole class.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        setUp();
    }
    // Runs after every test function, so each test starts from a stopped rig.
    void cleanup() { rig.stop(); }

    // The limits start at 75 and 80 degrees: Thyst 0x4B00 has high byte 0x4B = 75, and TOS 0x5000
    // has high byte 0x50 = 80. The configuration byte is 0x00, so every combo shows its first
    // item.
    void startsWithThePowerOnValues()
    {
        checkStart("mnuLM75A", "LM75A Digital Temperature and Thermal Watchdog",
            { "cmbAddress=0x90", "chbAutoWrite=Auto Write Off", "txtTempHex=0x0000", "txtTemp=25.000°C",
                "txtThystHex=0x4B00", "txtThyst=75.0°C", "txtTOSHex=0x5000", "txtTOS=80.0°C", "txtConfig=0x00",
                "cmbShutdown=Normal", "cmbOSMode=Comparator", "cmbPolarity=Low", "cmbOSFault=1",
                "btnReadTemperature=Start Read", "lblSample=Read every              milliseconds" });
        QCOMPARE(test::control<QSpinBox>(w, "spnSample")->value(), 100);
        QCOMPARE(window()->samplingInterval(), 100);
        QVERIFY(!window()->sampling());
        QCOMPARE(window()->simulatedChip(), QStringLiteral("LM75A"));
    }

    // Address item 3 is 0x90 + 2*3 = 0x96, TOS up adds 0.5 degrees, and polarity High sets bit 2
    // of the configuration, giving 0x04. Auto Write is off, so relaunching from the menu must
    // return the same window with all of this intact and nothing on the bus.
    void theMenuItemAgainRaisesTheOpenWindowUnchanged()
    {
        open("mnuLM75A");
        test::runSteps(w, { "pick cmbAddress 3", "click spnTOSUp", "pick cmbPolarity 1" });
        DeviceWindow* first = w;
        QCOMPARE(rig.frame->launch(QStringLiteral("mnuLM75A")), first);
        test::compareShown(w, { "cmbAddress=0x96", "txtTOS=80.5°C", "txtConfig=0x04", "cmbPolarity=High" });
        QCOMPARE(bus(), QString());
    }

    // Each row gives the steps, the bus script, the expected transcript, the status panel and the
    // texts shown. The rows carry no menu item, because registers() passes it itself. In the
    // transcript, [xx+] is a read byte the master acknowledged, [xx] is the last one, and * marks
    // a byte answered other than with a plain acknowledge.
    void registers_data()
    {
        test::addRowColumns(false);
        // 0x19 gives 25 whole degrees, and the top three bits of 0x20 (001) add 1/8, so the result
        // is 25.125.
        QTest::newRow("temperature 0x1920 is 25.125°C")
            << QStringList { "click btnReadTemp" } << answers({ 0x19, 0x20 }) << "S 90 00 Sr 91 [19+] [20] P" << kOk
            << QStringList { "txtTempHex=0x1920", "txtTemp=25.125°C" };
        // 0xFFE0 as signed 16 bits is -32, and -32/256 gives -0.125.
        QTest::newRow("temperature 0xFFE0 is -0.125°C")
            << QStringList { "click btnReadTemp" } << answers({ 0xFF, 0xE0 }) << "S 90 00 Sr 91 [FF+] [E0] P" << kOk
            << QStringList { "txtTempHex=0xFFE0", "txtTemp=-0.125°C" };
        // Address item 1 is 0x92, so the pointer write goes to 0x92 and the read to 0x93.
        QTest::newRow("temperature 0xE700 is -25.000°C at the next address")
            << QStringList { "pick cmbAddress 1", "click btnReadTemp" } << answers({ 0xE7, 0x00 })
            << "S 92 00 Sr 93 [E7+] [00] P" << kOk << QStringList { "txtTempHex=0xE700", "txtTemp=-25.000°C" };
        // Read answers are counted from 0 across the transcript. Here the first read byte comes
        // back with 0x80, so the read stops at that byte, and both fields keep their power-on
        // texts.
        QTest::newRow("a corrupted first byte ends the read there and shows nothing new")
            << QStringList { "click btnReadTemp" }
            << Script([](ScriptedAdapter& b) { b.answerRead(0, 0x19, 0x80); }) << "S 90 00 Sr 91 [19+] P"
            << kCorrupt << QStringList { "txtTempHex=0x0000", "txtTemp=25.000°C" };
        // Put answers are indexed over every byte sent, the addresses included, so index 1 is the
        // pointer byte 00. Its answer 0x01 is marked, yet the read carries on and ends OK. The
        // same answer on a configuration data byte refuses the write in a later row.
        QTest::newRow("reads are strict: only 0x80 refuses a byte")
            << QStringList { "click btnReadTemp" }
            << Script([](ScriptedAdapter& b) {
                   b.answerPut(1, 0x01);
                   b.queueReads({ 0x19, 0x00 });
               })
            << "S 90 00* Sr 91 [19+] [00] P" << kOk << QStringList { "txtTemp=25.000°C" };
        // Limits keep nine bits: 0x4B is 75, and bit 7 of 0x80 adds 0.5, giving 75.5.
        QTest::newRow("Thyst 0x4B80 is 75.5°C") << QStringList { "click btnReadThyst" } << answers({ 0x4B, 0x80 })
                                                << "S 90 02 Sr 91 [4B+] [80] P" << kOk
                                                << QStringList { "txtThystHex=0x4B80", "txtThyst=75.5°C" };
        // 0xFF80 as signed 16 bits is -128, and -128/256 gives -0.5.
        QTest::newRow("TOS 0xFF80 is -0.5°C") << QStringList { "click btnReadTOS" } << answers({ 0xFF, 0x80 })
                                              << "S 90 03 Sr 91 [FF+] [80] P" << kOk
                                              << QStringList { "txtTOSHex=0xFF80", "txtTOS=-0.5°C" };
        // 0x4BFF shows as 75.5 because only bit 7 of the low byte counts. The write back therefore
        // sends 4B 80, not the FF that was read.
        QTest::newRow("read Thyst then write it back: the count read is sent")
            << QStringList { "click btnReadThyst", "click btnWriteThyst" } << answers({ 0x4B, 0xFF })
            << "S 90 02 Sr 91 [4B+] [FF] P S 90 02 4B 80 P" << kOk << QStringList { "txtThyst=75.5°C" };
        QTest::newRow("write TOS sends 50 00") << QStringList { "click btnWriteTOS" } << none << "S 90 03 50 00 P"
                                               << kOk << QStringList {};
        // Index 2 is the first data byte 4B, after the address 90 (index 0) and the pointer 02
        // (index 1). The second data byte is never sent, and Thyst keeps 75.0.
        QTest::newRow("a refused first limit byte sends nothing after it")
            << QStringList { "click btnWriteThyst" } << Script([](ScriptedAdapter& b) { b.refuseByte(2); })
            << "S 90 02 4B* P" << kDataNack << QStringList { "txtThyst=75.0°C" };
        // In 0x1F, bit 0 means Shut-down, bit 1 Interrupt and bit 2 High, and bits 4..3 = 11 give
        // fault queue 6. Filling the combos from a read must not trigger an Auto Write.
        QTest::newRow("configuration 0x1F sets every combo and writes nothing even with Auto Write")
            << QStringList { "check chbAutoWrite", "click btnReadConfig" } << answers({ 0x1F })
            << "S 90 01 Sr 91 [1F] P" << kOk
            << QStringList { "txtConfig=0x1F", "cmbShutdown=Shut-down", "cmbOSMode=Interrupt", "cmbPolarity=High",
                   "cmbOSFault=6" };
        // 0x1A has bit 1 set and bits 4..3 = 11. Choosing fault queue 4 sets those bits to 10, so
        // the byte becomes 0x10 | 0x02 = 0x12 and is written. Picking Interrupt afterwards changes
        // nothing and writes nothing more.
        QTest::newRow("fault queue 4 on 0x1A gives 0x12, Interrupt keeps it")
            << QStringList { "click btnReadConfig", "check chbAutoWrite", "pick cmbOSFault 2", "pick cmbOSMode 1" }
            << answers({ 0x1A }) << "S 90 01 Sr 91 [1A] P S 90 01 12 P" << kOk
            << QStringList { "txtConfig=0x12", "cmbOSFault=4", "cmbOSMode=Interrupt" };
        // 0xE0 with polarity High becomes 0xE4, so the read bits 7..5 are carried into the write.
        QTest::newRow("bits 7..5 read stay in what is written")
            << QStringList { "click btnReadConfig", "pick cmbPolarity 1", "click btnWriteConfig" } << answers({ 0xE0 })
            << "S 90 01 Sr 91 [E0] P S 90 01 E4 P" << kOk << QStringList { "txtConfig=0xE4" };
        // Shut-down sets bit 0, and fault queue 6 (item 3) sets bits 4..3 to 11. Together they
        // give 0x18 | 0x01 = 0x19, which is shown but not sent.
        QTest::newRow("combos without Auto Write only show the value")
            << QStringList { "pick cmbShutdown 1", "pick cmbOSFault 3" } << none << "" << kNothing
            << QStringList { "txtConfig=0x19" };
        // Index 2 is the configuration data byte 00. Unlike the pointer answer in the read row,
        // this answer ends the transfer with Data not acknowledged.
        QTest::newRow("a config write is plain: any answer but 0 refuses")
            << QStringList { "click btnWriteConfig" } << Script([](ScriptedAdapter& b) { b.answerPut(2, 0x01); })
            << "S 90 01 00* P" << kDataNack << QStringList {};
        // 75.0 - 0.5 = 74.5, which is encoded as 0x4A80.
        QTest::newRow("Thyst down with Auto Write: 74.5°C, 0x4A80, written")
            << QStringList { "check chbAutoWrite", "click spnThystDown" } << none << "S 90 02 4A 80 P" << kOk
            << QStringList { "txtThyst=74.5°C", "txtThystHex=0x4A80" };
        // 80.0 + 0.5 = 80.5, which is encoded as 0x5080. It is only shown.
        QTest::newRow("TOS up without Auto Write only shows")
            << QStringList { "click spnTOSUp" } << none << "" << kNothing
            << QStringList { "txtTOS=80.5°C", "txtTOSHex=0x5080" };
        // 0x7F80 is the top of the range, 127.5. Up neither changes the value nor writes, while
        // down writes 127.0 as 7F 00. That write is the only one in the transcript.
        QTest::newRow("TOS read at 127.5°C: up does nothing, down writes 127.0°C")
            << QStringList { "click btnReadTOS", "check chbAutoWrite", "click spnTOSUp", "click spnTOSDown" }
            << answers({ 0x7F, 0x80 }) << "S 90 03 Sr 91 [7F+] [80] P S 90 03 7F 00 P" << kOk
            << QStringList { "txtTOS=127.0°C", "txtTOSHex=0x7F00" };
        // 0x8000 is the bottom of the range, -128.0. Both down clicks leave the value unchanged
        // and send nothing.
        QTest::newRow("Thyst read at -128.0°C: down does nothing at all")
            << QStringList { "click btnReadThyst", "check chbAutoWrite", "click spnThystDown", "click spnThystDown" }
            << answers({ 0x80, 0x00 }) << "S 90 02 Sr 91 [80+] [00] P" << kOk
            << QStringList { "txtThyst=-128.0°C", "txtThystHex=0x8000" };
        // The queued bytes are taken in order: 19 20 for Temp, 02 for Conf (Interrupt), 4A 00 for
        // Thyst (74.0) and 50 80 for TOS (80.5).
        QTest::newRow("Read All reads Temp, Conf, Thyst, TOS")
            << QStringList { "click btnReadAll" } << answers({ 0x19, 0x20, 0x02, 0x4A, 0x00, 0x50, 0x80 })
            << "S 90 00 Sr 91 [19+] [20] P S 90 01 Sr 91 [02] P S 90 02 Sr 91 [4A+] [00] P "
               "S 90 03 Sr 91 [50+] [80] P"
            << kOk
            << QStringList { "txtTemp=25.125°C", "txtConfig=0x02", "cmbOSMode=Interrupt", "txtThyst=74.0°C",
                   "txtTOS=80.5°C" };
        // The first address is refused, so none of the four registers is read.
        QTest::newRow("Read All on an absent device: code 1 and nothing else sent")
            << QStringList { "click btnReadAll" } << absent
            << "S 90* P" << kAddressNack << QStringList { "txtTemp=25.000°C" };
        // Interrupt makes the configuration 0x02, and Thyst up makes 75.5 = 4B 80. TOS keeps its
        // power-on 50 00.
        QTest::newRow("Write All writes Conf, Thyst, TOS")
            << QStringList { "pick cmbOSMode 1", "click spnThystUp", "click btnWriteAll" } << none
            << "S 90 01 02 P S 90 02 4B 80 P S 90 03 50 00 P" << kOk << QStringList {};
        // Index 4 is the Thyst pointer 02, counting 90 01 00 from the first write and then 90. The
        // TOS write never starts.
        QTest::newRow("Write All stops after a refused Thyst write")
            << QStringList { "click btnWriteAll" } << Script([](ScriptedAdapter& b) { b.refuseByte(4); })
            << "S 90 01 00 P S 90 02* P" << kDataNack << QStringList {};
    }
    void registers() { runCurrentRow(QStringLiteral("mnuLM75A")); }

    // Only the caption, the text colour and the sampling flag change: green (0,128,0) while idle,
    // red while sampling. Toggling puts nothing on the bus.
    void samplingButtonTogglesCaptionAndColour()
    {
        open("mnuLM75A");
        auto* button = test::control<QPushButton>(w, "btnReadTemperature");
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
        test::runStep(w, "click btnReadTemperature");
        QVERIFY(window()->sampling());
        QCOMPARE(button->text(), QStringLiteral("Stop Read"));
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        test::runStep(w, "click btnReadTemperature");
        QVERIFY(!window()->sampling());
        QCOMPARE(button->text(), QStringLiteral("Start Read"));
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
        QCOMPARE(bus(), QString());
    }

    // Sampling is started first, so the running timer is the one that must pick up the change. A
    // value set while the spin box has focus is ignored until focus leaves it, and then both the
    // window and tmrSample use 250 ms.
    void theIntervalIsTakenOnLeavingTheField()
    {
        open("mnuLM75A");
        auto* spin = test::control<QSpinBox>(w, "spnSample");
        test::runStep(w, "click btnReadTemperature");
        spin->setFocus();
        spin->setValue(250);
        QCOMPARE(window()->samplingInterval(), 100);
        spin->clearFocus();
        QCOMPARE(window()->samplingInterval(), 250);
        QCOMPARE(w->findChild<QTimer*>(QStringLiteral("tmrSample"))->interval(), 250);
    }

    // Each tick is one temperature read; the point is the whole degree, halves to even, clipped.
    void ticksPlotRoundedClippedPoints()
    {
        // The ticks are driven by calling ScopeNeedData directly, so the test does not wait on the
        // timer.
        open("mnuLM75A");
        test::runStep(w, "click btnReadTemperature");
        // 25.5, 24.5, -3.0, 120.0 °C
        ctx().adapter.queueReads({ 0x19, 0x80, 0x18, 0x80, 0xFD, 0x00, 0x78, 0x00 });
        for (int i = 0; i < 4; ++i)
            window()->ScopeNeedData();
        QCOMPARE(bus(),
            QStringLiteral("S 90 00 Sr 91 [19+] [80] P S 90 00 Sr 91 [18+] [80] P S 90 00 Sr 91 [FD+] [00] P "
                           "S 90 00 Sr 91 [78+] [00] P"));
        const auto samples = window()->chart()->samples();
        QCOMPARE(samples.size(), std::size_t(4));
        // 25.5 rounds to 26 and 24.5 to 24, since halves go to the even number. -3.0 is clipped to
        // 0 and 120.0 to 100. The measured value is kept unrounded.
        const int points[] = { 26, 24, 0, 100 };
        const double measured[] = { 25.5, 24.5, -3.0, 120.0 };
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(samples[i].point, points[i]);
            QCOMPARE(samples[i].measured, measured[i]);
        }
        // The temperature field follows the last tick, and sampling goes on after four good reads.
        QCOMPARE(test::shown(w, "txtTemp"), QStringLiteral("120.000°C"));
        QVERIFY(window()->sampling());
    }

    // The first tick reads 0x1900 and adds one point. The second tick finds no answer at the
    // address, which ends sampling, resets the caption and adds no point. The field keeps the
    // first tick's 25.000.
    void aFailingTickStopsSamplingAndAddsNoPoint()
    {
        open("mnuLM75A");
        test::runStep(w, "click btnReadTemperature");
        ctx().adapter.queueReads({ 0x19, 0x00 });
        window()->ScopeNeedData();
        ctx().adapter.setNobodyAnswers(true);
        window()->ScopeNeedData();
        QCOMPARE(ctx().panel0(), kAddressNack);
        QVERIFY(!window()->sampling());
        QCOMPARE(test::shown(w, "btnReadTemperature"), QStringLiteral("Start Read"));
        QCOMPARE(window()->chart()->sampleCount(), 1);
        QCOMPARE(test::shown(w, "txtTemp"), QStringLiteral("25.000°C"));
    }

    // Each CSV line holds the ISO time with milliseconds and the measured value with three
    // decimals. The rounded point is left out, and -0.5 is written as -0.500.
    void theCsvHoldsOneLinePerSample()
    {
        StripChart chart(QStringLiteral("Scope"));
        const QDateTime t0(QDate(2026, 3, 1), QTime(12, 0, 0, 250));
        chart.addSample(25, 25.125, t0);
        chart.addSample(0, -0.5, t0.addMSecs(100));
        QCOMPARE(chart.csv(),
            QStringLiteral("time,°C\n2026-03-01T12:00:00.250,25.125\n2026-03-01T12:00:00.350,-0.500\n"));
    }

    // The third argument caps the chart at 3 samples. After points 0..4 are added, only 2, 3 and 4
    // remain, oldest first.
    void theRingBufferKeepsTheNewestSamples()
    {
        StripChart chart(QStringLiteral("Scope"), nullptr, 3);
        const QDateTime t0(QDate(2026, 3, 1), QTime(12, 0));
        for (int i = 0; i < 5; ++i)
            chart.addSample(i, i, t0.addSecs(i));
        const auto kept = chart.samples();
        QCOMPARE(kept.size(), std::size_t(3));
        QCOMPARE(kept.front().point, 2);
        QCOMPARE(kept.back().point, 4);
    }

    // The newest sample sits at the rightmost pixel (299), and each older one lies kStep further
    // left. Ten steps left there is no sample, and x = 2 lies over the scale, so both give -1.
    void hoveringFindsTheSampleUnderTheMouse()
    {
        StripChart chart(QStringLiteral("Scope"));
        chart.resize(300, 150);
        const QDateTime t0(QDate(2026, 3, 1), QTime(12, 0, 5));
        chart.addSample(20, 20.0, t0);
        chart.addSample(21, 21.25, t0.addSecs(1));
        const int right = chart.width() - 1;
        QCOMPARE(chart.sampleAt(right), 1);
        QCOMPARE(chart.sampleAt(right - StripChart::kStep), 0);
        QCOMPARE(chart.sampleAt(right - 10 * StripChart::kStep), -1);
        QCOMPARE(chart.sampleAt(2), -1); // over the scale
        // The hint for sample 1 is its time with milliseconds, two spaces, and the value with
        // three decimals followed by " °C".
        QCOMPARE(chart.sampleHint(1), QStringLiteral("12:00:06.000  21.250 °C"));
    }

    // This test runs on the simulated bus, where the chip at 0x90 is a sim::Lm75a. Before each
    // tick the delay advances by one conversion time.
    void saveSamplesWritesTheChosenFile()
    {
        open("mnuLM75A", true);
        auto* chip = dynamic_cast<sim::Lm75a*>(ctx().simulated->bus().chipAt(0x90));
        QVERIFY(chip);
        chip->setTemperature(31.25);
        test::runStep(w, "click btnReadTemperature");
        for (int i = 0; i < 3; ++i) {
            ctx().delay.I2CDelay(sim::Lm75a::kConversionMicros);
            window()->ScopeNeedData();
        }
        QCOMPARE(window()->chart()->sampleCount(), 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("samples.csv"));
        // The queued file name answers the save prompt, so saveSamples writes there without
        // asking.
        ctx().prompter.files.push_back(path);
        window()->saveSamples();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The file holds one header line plus one line per sample. Each line must hold a valid ISO
        // time and the 31.250 that was set on the chip.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("time,°C"));
        for (int i = 1; i < 4; ++i) {
            QVERIFY(QDateTime::fromString(lines[i].section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs).isValid());
            QCOMPARE(lines[i].section(QLatin1Char(','), 1), QStringLiteral("31.250"));
        }
    }

    // Two TOS downs make 80.0 - 1.0 = 79.0, which is 0x4F00. Fault queue 2 (item 1) sets bits 4..3
    // to 01, giving 0x08. Write All followed by Read All must leave the chip and the window
    // agreeing.
    void theSimulatedSensorFollowsTheWindow()
    {
        open("mnuLM75A", true);
        test::runSteps(w, clicks("spnTOSDown", 2));
        test::runSteps(w, { "pick cmbOSFault 1", "click btnWriteAll", "click btnReadAll" });
        QCOMPARE(ctx().panel0(), kOk);
        auto* chip = dynamic_cast<sim::Lm75a*>(ctx().simulated->bus().chipAt(0x90));
        QVERIFY(chip);
        QCOMPARE(int(chip->config()), 0x08);
        QCOMPARE(int(chip->tos()), 0x4F00);
        test::compareShown(w, { "txtTOS=79.0°C", "txtConfig=0x08", "cmbOSFault=2" });
    }
};

QTEST_MAIN(Lm75aTest)
#include "lm75a_test.moc"

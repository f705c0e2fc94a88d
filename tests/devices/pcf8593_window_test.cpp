// The PCF8583/PCF8593 window: creation from the injected time, the controls'
// field rules, Read All and Write All against the scripted bus, Cyclic Read on
// the running simulated clock, and closing while it reads.
#include "bus/sim/pcf8583.h"
#include "bus_answers.h"
#include "devices/pcf8593/pcf8593_window.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace tw;
using namespace tw::test;

namespace {

using Registers = std::array<std::uint8_t, 16>;

// The refusal text for the close box, File Close All and the frame's Exit.
const QString kCloseRefused = QStringLiteral("Please turn off Cyclic Read before exiting");
// The refusal text for File Close and File Exit; it differs from kCloseRefused in case and line
// break.
const QString kMenuRefused = QStringLiteral("Please turn off cyclic\nread before exiting");
// Groups that must be disabled while Cyclic Read runs and enabled again once it stops.
const QStringList kEditingGroups{"rdgAddress",   "grbControlStatus", "grbAlarmControl", "grbAlarmTime",
                                 "grbAlarmDate", "grbClockTime",     "grbClockDate"};

// The expected Read All: write word address 00 to A0, a repeated start to A1, then 16 bytes. Each
// byte is acknowledged with + except the last, which the master leaves unacknowledged before P.
QString readTranscript(const Registers& regs)
{
    QString text = QStringLiteral("S A0 00 Sr A1");
    for (std::size_t i = 0; i < regs.size(); ++i)
        text += QStringLiteral(" [%1%2]").arg(hex2(regs[i]), i + 1 < regs.size() ? QStringLiteral("+") : QString());
    return text + QStringLiteral(" P");
}

} // namespace

// Lets Registers be used as a QTest data column.
Q_DECLARE_METATYPE(Registers)

class Pcf8593Test : public QObject, test::WindowRig {
    Q_OBJECT

    TfrmPCF8593* window() const { return static_cast<TfrmPCF8593*>(w); }

    // The window opened with the computer's clock at the given time.
    void openAt(const QDateTime& now, bool simulated = false)
    {
        // The injected time is set before launch, so the window's first fields take it. reset then
        // clears the transcript, leaving only what each test does.
        rig.start(registry, simulated);
        rig.ctx->now = now;
        w = rig.frame->launch(QStringLiteral("mnuPCF8583"));
        QVERIFY(w);
        rig.ctx->adapter.reset();
    }
    // 2008-10-10 is a Friday, and every openAt with a bare time uses it.
    void openAt(int h, int m, int s, int ms) { openAt(QDateTime(QDate(2008, 10, 10), QTime(h, m, s, ms))); }

    // What a control holds, as text: a spin box its value, a check box or radio
    // button "on" or "off" after its caption, a list its item number.
    QString state(const QString& name) const
    {
        QWidget* c = control(w, name);
        // A combo gives its current index, which is -1 when no item fits; a calendar gives its
        // selected date in ISO form; any other control gives its shown text.
        if (auto* spin = qobject_cast<QSpinBox*>(c))
            return QString::number(spin->value());
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            return button->text() + (button->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
        if (auto* combo = qobject_cast<QComboBox*>(c))
            return QString::number(combo->currentIndex());
        if (auto* calendar = qobject_cast<QCalendarWidget*>(c))
            return calendar->selectedDate().toString(Qt::ISODate);
        return shown(w, name);
    }
    void compareStates(const QStringList& expectations) const
    {
        for (const QString& expectation : expectations) {
            // Each expectation is name=value. Comparing the whole string puts the control's name
            // into the failure message.
            const QString name = expectation.section(QLatin1Char('='), 0, 0);
            QCOMPARE(name + QLatin1Char('=') + state(name), expectation);
        }
    }
    Registers fields() const
    {
        Registers regs{};
        for (int r = 0; r < 16; ++r)
            regs[static_cast<std::size_t>(r)] = window()->field(r).value_or(0xEE);
        return regs;
    }
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int r = 0; r < 16; ++r)
            texts << hex2(window()->field(r).value_or(0xEE));
        return texts;
    }
    // Counts whole Read All transactions by their opening bytes.
    int reads() const { return bus().count(QStringLiteral("S A0 00 Sr A1")); }
    void tick(int n = 1)
    {
        // Each pass processes the pending events once, which lets the cyclic timer run a read.
        for (int i = 0; i < n; ++i)
            QCoreApplication::processEvents();
    }
    void startCyclic()
    {
        runStep(w, QStringLiteral("click btnCyclic"));
        QVERIFY(window()->cyclicReading());
        // Clearing the prompts after the start leaves each test only the messages it causes
        // itself.
        rig.ctx->prompter.asked.clear();
    }
    void checkEditing(bool enabled) const
    {
        for (const QString& name : kEditingGroups)
            QVERIFY2(control(w, name)->isEnabled() == enabled, qPrintable(name));
    }
    // File items are QActions found by name in the window's own file menu.
    QAction* fileItem(const char* name) const { return control<QAction>(w->fileMenu(), QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        // The C locale keeps number and date texts the same on every machine.
        QLocale::setDefault(QLocale::c());
        setUp();
    }
    void cleanup() { rig.stop(); }

    void creation_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("expected");
        // 15:07:09.640 gives the hour byte 0x80 + 0x40 + 0x03 = 0xC3 and hundredths 640 / 10 = 64;
        // the alarm fields take the same time.
        QTest::newRow("afternoon 15:07:09.640")
            << QTime(15, 7, 9, 640)
            << QStringList{"spnHour=3", "rdbPM=PM on", "chb12hour=12 Hour on", "edtClkHours=C3", "edtClkMinutes=07",
                           "edtClkSec=09", "edtClkHunSec=64", "spnAlarmHours=3", "rdbAlarmPM=PM on",
                           "edtAlarmHours=C3", "edtAlarmMin=07", "edtAlarmSec=09", "edtAlarmHun=64"};
        // 00:30 is 12 AM, 0x92, in the clock, while the alarm shows hour 0, 0x80.
        QTest::newRow("just after midnight 00:30")
            << QTime(0, 30)
            << QStringList{"spnHour=12", "rdbAM=AM on", "edtClkHours=92", "edtClkMinutes=30", "spnAlarmHours=0",
                           "rdbAlarmAM=AM on", "edtAlarmHours=80"};
        // 5 ms is less than one hundredth, so the hundredths are 00.
        QTest::newRow("12:30 is 12 PM")
            << QTime(12, 30, 0, 5)
            << QStringList{"spnHour=12", "rdbPM=PM on", "edtClkHours=D2", "edtClkHunSec=00", "spnAlarmHours=12",
                           "rdbAlarmPM=PM on", "edtAlarmHours=D2"};
    }
    void creation()
    {
        QFETCH(QTime, time);
        QFETCH(QStringList, expected);
        openAt(time.hour(), time.minute(), time.second(), time.msec());
        QCOMPARE(w->windowTitle(), QStringLiteral("PCF8583/PCF8593"));
        compareStates(expected);
        compareShown(w, {"edtControl=00", "edtClkYears=01", "edtClkMonths=01", "edtClkTimer=00", "edtAlarm=00",
                         "edtAlarmYears=00", "edtAlarmMonths=00", "lblYear=Year 1", "btnCyclic=Off",
                         "cmbFunction=Clock 32.768 KHz", "cmbTimer=No Timer", "cmbAlarmMode=No clock alarm",
                         "rdgAddress=0", "grbAlarmDate=Alarm Date", "chbTimerFlag=Seconds Flag"});
        compareStates({"ClockCalendar=2008-10-10", "AlarmCalendar=2008-10-10"});
        // The window reports a simulated PCF8583, and creating the window writes nothing to the
        // bus.
        QCOMPARE(window()->simulatedChip(), QStringLiteral("PCF8583"));
        QCOMPARE(bus(), QString());
    }

    void fieldRules_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Leaving the 12-hour form keeps the PM bit: 3 with bit 6 set is 0x43.
        QTest::newRow("clearing 12 Hour at 3 PM keeps 3")
            << QStringList{"uncheck chb12hour"} << QStringList{"spnHour=3", "edtClkHours=43"};
        QTest::newRow("AM in 24 hours clears bit 6")
            << QStringList{"uncheck chb12hour", "click rdbAM"} << QStringList{"edtClkHours=03"};
        // Three flags and function code 1 each set their own bits, which add up to 0xD8.
        QTest::newRow("flags and the function list")
            << QStringList{"check chbStop", "check chbHold", "check chbMask", "pick cmbFunction 1"}
            << QStringList{"edtControl=D8"};
        // 0x05 is alarm enable plus the flag box. With alarm enable on, the flag boxes are
        // captioned Timer Flag and Alarm Flag.
        QTest::newRow("alarm enable renames the flags")
            << QStringList{"check chbAlarmEnable", "check chbTimerFlag"}
            << QStringList{"edtControl=05", "chbTimerFlag=Timer Flag on", "chbAlarmFlag=Alarm Flag off"};
        // Three boxes and timer code 5 in the low bits make 0xC8 + 5 = 0xCD.
        QTest::newRow("alarm control boxes and timer list")
            << QStringList{"check chbTimerInterrupt", "check chbTimerAlarm", "check chbAlarmInterrupt",
                           "pick cmbTimer 5"}
            << QStringList{"edtAlarm=CD"};
        // Alarm mode 2 puts 0x20 in the alarm control and replaces the date with the weekday mask;
        // Monday and Friday give 0x22.
        QTest::newRow("weekday alarm on Monday and Friday")
            << QStringList{"pick cmbAlarmMode 2", "day 1", "day 5"}
            << QStringList{"edtAlarm=20", "edtAlarmMonths=22", "grbAlarmDate=Weekday Alarms"};
        QTest::newRow("leaving the weekday alarm shows the calendar again")
            << QStringList{"pick cmbAlarmMode 2", "pick cmbAlarmMode 3"}
            << QStringList{"edtAlarm=30", "edtAlarmMonths=00", "grbAlarmDate=Alarm Date"};
        QTest::newRow("minutes seconds hundredths are BCD")
            << QStringList{"spin spnMinutes 45", "spin spnClkSeconds 9", "spin spnAlarmHun 99"}
            << QStringList{"edtClkMinutes=45", "edtClkSec=09", "edtAlarmHun=99"};
        // Saturday is weekday 6, so 6 << 5 | 0x10 = 0xD0. 2008 has year bits 0, so the day
        // register is 0x04.
        QTest::newRow("Saturday 4 October 2008")
            << QStringList{"date ClockCalendar 2008-10-04"}
            << QStringList{"edtClkMonths=D0", "edtClkYears=04", "lblYear=Year 1"};
        // 4 October 2009 is a Sunday, so the month register has no weekday bits (0x10), and year
        // bits 1 make the day register 0x44.
        QTest::newRow("paging to 2009 takes the day along and the weekday follows")
            << QStringList{"date ClockCalendar 2008-10-04", "page ClockCalendar 2009 10"}
            << QStringList{"edtClkYears=44", "lblYear=Year 1", "edtClkMonths=10", "ClockCalendar=2009-10-04"};
        // November has 30 days, so the calendar lands on the 30th; that day is a Sunday, so the
        // month register is plain 0x11.
        QTest::newRow("paging from 31 October to November ends on the 30th")
            << QStringList{"date AlarmCalendar 2008-10-31", "page AlarmCalendar 2008 11"}
            << QStringList{"AlarmCalendar=2008-11-30", "edtAlarmYears=30", "edtAlarmMonths=11"};
        // 29 February 2012 is a Wednesday: 3 << 5 | 0x02 = 0x62.
        QTest::newRow("a leap year gives year 0")
            << QStringList{"date ClockCalendar 2012-02-29"}
            << QStringList{"edtClkYears=29", "edtClkMonths=62", "lblYear=Year 0"};
    }
    void fieldRules()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        openAt(15, 7, 9, 640);
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words[0] == QLatin1String("day")) {
                auto* list = control<QListWidget>(w, QStringLiteral("chbWeekdays"));
                list->item(words[1].toInt())->setCheckState(Qt::Checked);
            } else if (words[0] == QLatin1String("spin")) {
                control<QSpinBox>(w, words[1])->setValue(words[2].toInt());
            } else if (words[0] == QLatin1String("date")) {
                control<QCalendarWidget>(w, words[1])->setSelectedDate(QDate::fromString(words[2], Qt::ISODate));
            } else if (words[0] == QLatin1String("page")) {
                control<QCalendarWidget>(w, words[1])->setCurrentPage(words[2].toInt(), words[3].toInt());
            } else {
                runStep(w, step);
            }
        }
        compareStates(expected);
        QCOMPARE(bus(), QString());
    }

    void readAll_data()
    {
        QTest::addColumn<Registers>("regs");
        QTest::addColumn<QStringList>("expected");
        // The rows use this register order: 0 control, 1 hundredths, 2 seconds, 3 minutes, 4
        // hours, 5 year and day, 6 weekday and month, 7 timer, 8 alarm control, and 9 to 15 the
        // alarm copies of 1 to 7. Hour 0x15 with bit 7 clear is read as 24-hour 15.
        QTest::newRow("24-hour hours into the 12-hour window")
            << Registers{0x00, 0x45, 0x30, 0x23, 0x15, 0x29, 0x02, 0x07, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00}
            << QStringList{"chb12hour=12 Hour off", "spnHour=15", "spnMinutes=23", "spnClkSeconds=30",
                           "spnClkHundreds=45", "chb12HourAlarm=12 Hour off", "spnAlarmHours=15",
                           "ClockCalendar=2008-02-29", "lblYear=Year 1"};
        // 0xD1 is 12-hour form, PM, hour 11; the alarm's 0x92 is 12 AM.
        QTest::newRow("12-hour PM hours")
            << Registers{0x00, 0x00, 0x00, 0x00, 0xD1, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x92, 0x00, 0x00, 0x00}
            << QStringList{"chb12hour=12 Hour on", "spnHour=11", "rdbPM=PM on", "spnAlarmHours=12",
                           "rdbAlarmAM=AM on", "ClockCalendar=2008-01-01"};
        QTest::newRow("weekday alarm keeps the mask read")
            << Registers{0x04, 0x00, 0x00, 0x00, 0x00, 0x04, 0xD0, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x00}
            << QStringList{"cmbAlarmMode=2", "grbAlarmDate=Weekday Alarms", "chbAlarmEnable=Alarm Enable on",
                           "chbTimerFlag=Timer Flag off"};
        // Control 0x20 is function code 2, which has no item in the list, so the combo shows -1.
        // The counters still fill the spin boxes from their BCD bytes.
        QTest::newRow("event-counter mode has no function item")
            << Registers{0x20, 0x56, 0x34, 0x12, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"cmbFunction=-1", "spnClkHundreds=56", "spnClkSeconds=34", "spnMinutes=12"};
        QTest::newRow("test mode and timer code 7 select nothing")
            << Registers{0x30, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"cmbFunction=-1", "cmbTimer=-1"};
        // A register date that dateIn refuses leaves the calendar on the creation date.
        QTest::newRow("day 0 leaves the calendar")
            << Registers{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"ClockCalendar=2008-10-10"};
        QTest::newRow("31 June leaves the calendar")
            << Registers{0x00, 0x00, 0x00, 0x00, 0x00, 0x31, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"ClockCalendar=2008-10-10"};
        QTest::newRow("month 13 leaves the calendar")
            << Registers{0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"ClockCalendar=2008-10-10"};
        // 0x5A is not BCD, so the seconds spin box keeps the 9 it got from 15:07:09, and one
        // message names the byte.
        QTest::newRow("a seconds register that is no BCD")
            << Registers{0x00, 0x10, 0x5A, 0x30, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}
            << QStringList{"spnClkHundreds=10", "spnClkSeconds=9", "spnMinutes=30"};
    }
    void readAll()
    {
        QFETCH(Registers, regs);
        QFETCH(QStringList, expected);
        openAt(15, 7, 9, 640);
        rig.ctx->adapter.queueReads(std::vector<std::uint8_t>(regs.begin(), regs.end()));
        runStep(w, QStringLiteral("click btnReadRegAll"));
        QCOMPARE(bus(), readTranscript(regs));
        QCOMPARE(rig.ctx->panel0(), kOk);
        // Every field is its register as read, whatever the controls made of it.
        Registers expectedFields = regs;
        QCOMPARE(fieldTexts(), [&] {
            QStringList texts;
            for (std::uint8_t b : expectedFields)
                texts << hex2(b);
            return texts;
        }());
        compareStates(expected);
        // Only the 0x5A row expects a message.
        const bool bcd = regs[2] != 0x5A;
        QCOMPARE(messages(), bcd ? QStringList{} : QStringList{QStringLiteral("'5A' is not a valid integer value")});
        // A Write All straight after sends the registers back unchanged.
        rig.ctx->adapter.reset();
        runStep(w, QStringLiteral("click btnWriteRegAll"));
        QString write = QStringLiteral("S A0 00");
        for (std::uint8_t b : regs)
            write += QLatin1Char(' ') + hex2(b);
        QCOMPARE(bus(), write + QStringLiteral(" P"));
    }

    void readAllFailures_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<QString>("panel");
        // A0 is not acknowledged: the * marks the refused address and the transaction ends at
        // once.
        QTest::newRow("nobody answers") << absent << "S A0* P" << kAddressNack;
        // The read stops after the second byte, and the panel reports corrupt data.
        QTest::newRow("a byte before the last leaves 0x80")
            << Script([](ScriptedAdapter& b) {
                   b.queueReads({0x00, 0x11});
                   b.answerRead(1, 0x11, 0x80);
               })
            << "S A0 00 Sr A1 [00+] [11+] P" << kCorrupt;
    }
    void readAllFailures()
    {
        QFETCH(Script, script);
        QFETCH(QString, transcript);
        QFETCH(QString, panel);
        openAt(15, 7, 9, 640);
        // A failed read must leave every field as it was.
        const Registers before = fields();
        script(rig.ctx->adapter);
        runStep(w, QStringLiteral("click btnReadRegAll"));
        QCOMPARE(bus(), transcript);
        QCOMPARE(rig.ctx->panel0(), panel);
        QCOMPARE(fields(), before);
    }

    void writeAllSendsTheSixteenFields()
    {
        openAt(15, 7, 9, 640);
        // A typed 7 is shown padded to 07. A5 goes out as the last of the sixteen bytes.
        runSteps(w, {"clear edtClkTimer", "type edtClkTimer 7", "clear edtAlarmTimer", "type edtAlarmTimer A5"});
        runStep(w, QStringLiteral("click btnWriteRegAll"));
        // After word address 00 come the 16 fields in register order, with the alarm fields
        // repeating the clock time.
        QCOMPARE(bus(), QStringLiteral("S A0 00 00 64 09 07 C3 01 01 07 00 64 09 07 C3 00 00 A5 P"));
        QCOMPARE(rig.ctx->panel0(), kOk);
        compareShown(w, {"edtClkTimer=07"});
        rig.ctx->adapter.reset();
        // Address choice 1 moves the chip address from A0 to A2.
        runSteps(w, {"pick rdgAddress 1", "click btnWriteRegAll"});
        QVERIFY(bus().startsWith(QStringLiteral("S A2 00 00 64")));
    }

    void writeAllRefusesAnEmptyFieldBeforeTheStart()
    {
        openAt(15, 7, 9, 640);
        runSteps(w, {"clear edtAlarmTimer", "click btnWriteRegAll"});
        // The empty field is caught before any start condition is sent.
        QCOMPARE(bus(), QString());
        QCOMPARE(messages(), QStringList{QStringLiteral("'$' is not a valid integer value")});
    }

    void writeAllFailures()
    {
        openAt(15, 7, 9, 640);
        // Refusing byte 3, counting the address byte as 0, ends the write at 64 with * and P.
        rig.ctx->adapter.refuseByte(3);
        runStep(w, QStringLiteral("click btnWriteRegAll"));
        QCOMPARE(bus(), QStringLiteral("S A0 00 00 64* P"));
        QCOMPARE(rig.ctx->panel0(), kDataNack);
    }

    void aTimeWrittenIsReadBackLaterFromTheRunningClock()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        // The calendar date goes out with Write All, and the running simulated clock then moves on
        // by the delay.
        control<QCalendarWidget>(w, QStringLiteral("ClockCalendar"))->setSelectedDate(QDate(2008, 10, 4));
        runStep(w, QStringLiteral("click btnWriteRegAll"));
        QCOMPARE(rig.ctx->panel0(), kOk);
        // 2.5 s after 15:07:09.64 is 15:07:12.14, hence seconds 12 and hundredths 14.
        rig.ctx->delay.I2CDelay(2'500'000);
        runStep(w, QStringLiteral("click btnReadRegAll"));
        compareShown(w, {"edtClkHours=C3", "edtClkMinutes=07", "edtClkSec=12", "edtClkHunSec=14",
                         "edtClkYears=04", "edtClkMonths=D0"});
        compareStates({"spnClkSeconds=12", "spnHour=3", "rdbPM=PM on", "ClockCalendar=2008-10-04"});
    }

    void cyclicReadRepeatsWithTheWindowUsableBetweenReads()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        startCyclic();
        QCOMPARE(shown(w, QStringLiteral("btnCyclic")), QStringLiteral("On"));
        checkEditing(false);
        tick(5);
        const int first = reads();
        // At least three reads must come in five ticks; on failure the message shows the
        // transcript.
        QVERIFY2(first >= 3, qPrintable(bus()));
        // A read per tick: the clock runs on between them.
        rig.ctx->delay.I2CDelay(1'000'000);
        tick();
        compareShown(w, {"edtClkSec=01"});
        // Write All goes out between two reads.
        rig.ctx->adapter.clearTranscript();
        runStep(w, QStringLiteral("click btnWriteRegAll"));
        // Write All comes out as one whole 16-byte transaction, not mixed in with a read.
        QVERIFY2(bus().contains(QRegularExpression(QStringLiteral("^S A0 00( [0-9A-F]{2}){16} P"))), qPrintable(bus()));
        tick(2);
        QVERIFY(window()->cyclicReading());
    }

    void aClickStopsCyclicRead()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        startCyclic();
        tick(3);
        runStep(w, QStringLiteral("click btnCyclic"));
        QVERIFY(!window()->cyclicReading());
        QCOMPARE(shown(w, QStringLiteral("btnCyclic")), QStringLiteral("Off"));
        checkEditing(true);
        rig.ctx->adapter.clearTranscript();
        tick(5);
        // Once Cyclic Read is stopped, no more reads reach the bus.
        QCOMPARE(bus(), QString());
    }

    void aFailedReadStopsCyclicRead()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        startCyclic();
        tick(2);
        // From here on no chip acknowledges, so the next cyclic read fails.
        rig.ctx->adapter.setNobodyAnswers(true);
        tick(3);
        QVERIFY(!window()->cyclicReading());
        QCOMPARE(shown(w, QStringLiteral("btnCyclic")), QStringLiteral("Off"));
        QCOMPARE(rig.ctx->panel0(), kAddressNack);
        checkEditing(true);
        rig.ctx->adapter.clearTranscript();
        tick(3);
        QCOMPARE(bus(), QString());
    }

    void aRegisterThatIsNoBcdStopsCyclicReadWithOneMessage()
    {
        openAt(15, 7, 9, 640);
        // Hundredths 0x9F is not BCD; day and month 01 keep the date valid, so that byte is the
        // only fault.
        std::vector<std::uint8_t> bytes(16, 0x00);
        bytes[1] = 0x9F;
        bytes[5] = bytes[6] = 0x01;
        rig.ctx->adapter.queueReads(bytes);
        startCyclic();
        tick(3);
        QVERIFY(!window()->cyclicReading());
        // The bad byte stops Cyclic Read after its first read. There is one message, the panel
        // stays OK, and the raw 9F is left in the field.
        QCOMPARE(reads(), 1);
        QCOMPARE(messages(), QStringList{QStringLiteral("'9F' is not a valid integer value")});
        QCOMPARE(rig.ctx->panel0(), kOk);
        compareShown(w, {"edtClkHunSec=9F"});
    }

    void closingIsRefusedByEveryRouteWhileCyclicReadIsOn()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        QPointer<DeviceWindow> alive = w;
        startCyclic();
        struct Route {
            const char* name;
            std::function<void()> close;
            QString text;
        };
        // The first three routes answer with kCloseRefused, and the two File menu items with
        // kMenuRefused.
        const std::vector<Route> routes{
            {"close box", [&] { w->subWindow()->close(); }, kCloseRefused},
            {"File Close All", [&] { fileItem("mnuCloseAll")->trigger(); }, kCloseRefused},
            {"frame Exit", [&] { rig.frame->exitApplication(); }, kCloseRefused},
            {"File Close", [&] { fileItem("mnuClose")->trigger(); }, kMenuRefused},
            {"File Exit", [&] { fileItem("mnuExit")->trigger(); }, kMenuRefused},
        };
        // For each route the window must still exist, Cyclic Read must stay on, exactly the
        // route's message must appear and the frame must stay visible.
        for (const Route& route : routes) {
            rig.ctx->prompter.asked.clear();
            route.close();
            FrameRig::settle();
            QVERIFY2(alive, route.name);
            QVERIFY2(window()->cyclicReading(), route.name);
            QCOMPARE(messages(), QStringList{route.text});
            QVERIFY2(rig.frame->isVisible(), route.name);
        }
        // The refusals leave the subwindow maximized.
        QVERIFY(w->subWindow()->isMaximized());
        // Switched off, Close closes.
        runStep(w, QStringLiteral("click btnCyclic"));
        rig.ctx->prompter.asked.clear();
        fileItem("mnuClose")->trigger();
        FrameRig::settle();
        QVERIFY(!alive);
        QCOMPARE(messages(), QStringList{});
    }

    void theClockTakesThe24C02sPlaceButNotAChipTheUserPlaced()
    {
        openAt(QDateTime(QDate(2008, 10, 10), QTime(15, 7, 9, 640)), true);
        // After the launch, the simulated bus holds a Pcf8583 at 0xA0.
        auto* chip = rig.ctx->simulated->bus().chipAt(0xA0);
        QVERIFY(dynamic_cast<sim::Pcf8583*>(chip));
        // A fresh rig gets a PCF8570 plugged in at 0xA0 first; launching the window then leaves
        // that chip in place.
        rig.start(registry, true);
        QVERIFY(rig.ctx->simulated->plugIn("PCF8570", 0xA0));
        w = rig.frame->launch(QStringLiteral("mnuPCF8593"));
        QVERIFY(!dynamic_cast<sim::Pcf8583*>(rig.ctx->simulated->bus().chipAt(0xA0)));
    }
};

QTEST_MAIN(Pcf8593Test)
#include "pcf8593_window_test.moc"

// Where the clock window's controls stand and what they are connected to.
#include "devices/pcf8593/pcf8593_table.h"
#include "devices/pcf8593/pcf8593_window.h"
#include "devices/ne1617/ne1617_window.h"
#include "widgets/hex_field.h"
#include "widgets/radio_group.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tw {

namespace {

using namespace pcf8593;

// Each group box of the window is made here, named and given its hint.
QGroupBox* group(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    setHint(box, hint);
    return box;
}

// Plain text format keeps the label's text from ever being taken as rich text.
QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Shared by the control and alarm control flag groups.
const QString kFlagHint = QStringLiteral("Checked = '1', unchecked = '0'");

}  // namespace

// groups_ is filled by slot, not in build order. Slots 6 and 7 are the register rows, 0 and 1 the
// flag groups, 2 and 3 the times and 4 and 5 the dates. The register rows are built first, so
// fields_ is complete before the other groups exist.
void TfrmPCF8593::buildControls()
{
    // Two items, A0 and A2, with 0xA0 as the starting address, laid out in two columns.
    rdgAddress_ = new AddressRadioGroup(QStringLiteral("rdgAddress"), QStringLiteral("Device &Address"),
                                        {QStringLiteral("A0"), QStringLiteral("A2")}, 0xA0, 2, this);
    setHint(rdgAddress_, QStringLiteral("Click on desired I²C address"));
    connect(rdgAddress_, &RadioGroup::itemClicked, this, &TfrmPCF8593::rdgAddressClick);

    // Each register row shows eight registers, from rtc::reg::Control for the clock and from
    // rtc::reg::AlarmControl for the alarm.
    groups_[6] = buildRegisters(QStringLiteral("grbClockRegisters"), QStringLiteral("Clock Registers"),
                                QStringLiteral("Clock registers are read-only"), rtc::reg::Control);
    groups_[7] = buildRegisters(QStringLiteral("grbAlarmRegisters"), QStringLiteral("Alarm Registers"),
                                QStringLiteral("Alarm registers are read-only"), rtc::reg::AlarmControl);
    groups_[0] = buildFlags(QStringLiteral("grbControlStatus"), QStringLiteral("Control/Status Register"),
                            rtc::reg::Control);
    groups_[1] = buildFlags(QStringLiteral("grbAlarmControl"), QStringLiteral("Alarm Control Register"),
                            rtc::reg::AlarmControl);
    groups_[2] = buildTime(Clock, QStringLiteral("grbClockTime"), QStringLiteral("Clock Time"),
                           QStringLiteral("Click on arrows to change clock time"));
    groups_[3] = buildTime(Alarm, QStringLiteral("grbAlarmTime"), QStringLiteral("Alarm Time"),
                           QStringLiteral("Click on arrows to change alarm time"));
    groups_[4] = buildDate(Clock, QStringLiteral("grbClockDate"), QStringLiteral("Clock Date"),
                           QStringLiteral("Modify clock date with these controls"));
    groups_[5] = buildDate(Alarm, QStringLiteral("grbAlarmDate"), QStringLiteral("Alarm Date"),
                           QStringLiteral("Modify alarm date with these controls"));
    // The alarm date group is also kept under its own member.
    grbAlarmDate_ = groups_[5];

    // Registers, buttons and times on the left; address and flags in the
    // middle; the calendars on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(groups_[6]);
    left->addWidget(groups_[7]);
    left->addWidget(buildButtons());
    left->addWidget(groups_[2]);
    left->addWidget(groups_[3]);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(rdgAddress_);
    middle->addWidget(groups_[0]);
    middle->addWidget(groups_[1]);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(groups_[4]);
    right->addWidget(groups_[5]);
    right->addStretch(1);
    // The trailing stretch keeps the three columns at their natural widths, packed to the left.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(right);
    layout->addStretch(1);
}

// Shows registers first through first + 7, with labels naming the first and the last. Each field
// takes its name and hint from kFields at the register number, so kFields needs an entry for every
// register in the range.
QGroupBox* TfrmPCF8593::buildRegisters(const QString& name, const QString& caption, const QString& hint, int first)
{
    QGroupBox* box = group(name, caption, hint, this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("%1h").arg(hex2(static_cast<std::uint8_t>(first))), box));
    for (int reg = first; reg < first + 8; ++reg) {
        auto* field = new HexField(QString::fromLatin1(kFields[static_cast<std::size_t>(reg)].name), box);
        setHint(field, QString::fromLatin1(kFields[static_cast<std::size_t>(reg)].hint));
        // Year/date and weekday/month start at "01"; every other field starts at "00".
        field->setText(reg == rtc::reg::YearDate || reg == rtc::reg::WeekdayMonth ? QStringLiteral("01")
                                                                                  : QStringLiteral("00"));
        // Fields that typedField() rejects are read-only and left out of the focus chain.
        if (typedField(reg)) {
            // Taken as typed; Write All completes it or refuses an empty one.
            field->setExitRule(ExitRule::AsTyped);
        } else {
            field->setReadOnly(true);
            field->setFocusPolicy(Qt::NoFocus);
        }
        // fields_ is indexed by register number.
        fields_[static_cast<std::size_t>(reg)] = field;
        row->addWidget(field);
    }
    row->addWidget(new QLabel(QStringLiteral("%1h").arg(hex2(static_cast<std::uint8_t>(first + 7))), box));
    row->addStretch(1);
    return box;
}

// Null entries in the row's items are skipped, so a list can hold fewer items than its array has
// slots.
QComboBox* TfrmPCF8593::buildList(int row, QWidget* parent)
{
    const ListRow& r = kLists[static_cast<std::size_t>(row)];
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(r.name));
    setHint(combo, QString::fromLatin1(r.hint));
    for (const char* item : r.items)
        if (item)
            combo->addItem(QString::fromLatin1(item));
    // Connected after the items are added: the first addItem() makes index 0 current, which would
    // otherwise call listChange() during building. The captured row lets one listChange() serve
    // every list.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, row](int index) { listChange(row, index); });
    lists_[static_cast<std::size_t>(row)] = combo;
    return combo;
}

QGroupBox* TfrmPCF8593::buildFlags(const QString& name, const QString& caption, int reg)
{
    QGroupBox* box = group(name, caption, kFlagHint, this);
    auto* column = new QVBoxLayout(box);
    // Every kFlags row is visited, but only those for this register get a box. flagBoxes_ is
    // indexed by kFlags row, so the other register's slots are left alone.
    for (int row = 0; row < static_cast<int>(kFlags.size()); ++row) {
        const FlagRow& r = kFlags[static_cast<std::size_t>(row)];
        if (r.reg != reg)
            continue;
        auto* check = new QCheckBox(QString::fromLatin1(r.caption), box);
        check->setObjectName(QString::fromLatin1(r.name));
        // toggled also fires when a box is set from code, so setting a box from a read reaches
        // flagBoxClick() too.
        connect(check, &QCheckBox::toggled, this, [this, row](bool on) { flagBoxClick(row, on); });
        flagBoxes_[static_cast<std::size_t>(row)] = check;
        column->addWidget(check);
    }
    // The control register gets the function list; the alarm control register gets the timer and
    // alarm-mode lists.
    if (reg == rtc::reg::Control) {
        column->addWidget(buildList(kFunctionList, box));
    } else {
        column->addWidget(buildList(kTimerList, box));
        column->addWidget(buildList(kAlarmModeList, box));
    }
    return box;
}

// which selects the times_ slot, the first register and the object names, clock or alarm.
QGroupBox* TfrmPCF8593::buildTime(int which, const QString& name, const QString& caption, const QString& hint)
{
    QGroupBox* box = group(name, caption, hint, this);
    TimeControls& t = times_[static_cast<std::size_t>(which)];
    const bool clock = which == Clock;
    t.firstRegister = clock ? rtc::reg::Hundredths : rtc::reg::AlarmHundredths;
    // The top values are 23 for hours, 59 for minutes and seconds, and 99 for hundredths.
    t.hours = new ArrowSpinBox(clock ? QStringLiteral("spnHour") : QStringLiteral("spnAlarmHours"), 0, 23, 0, box);
    t.minutes = new ArrowSpinBox(clock ? QStringLiteral("spnMinutes") : QStringLiteral("spnAlarmMinutes"), 0, 59, 0, box);
    t.seconds = new ArrowSpinBox(clock ? QStringLiteral("spnClkSeconds") : QStringLiteral("spnAlarmSec"), 0, 59, 0, box);
    t.hundredths = new ArrowSpinBox(clock ? QStringLiteral("spnClkHundreds") : QStringLiteral("spnAlarmHun"), 0, 99, 0, box);
    t.twelveHour = new QCheckBox(QStringLiteral("12 Hour"), box);
    t.twelveHour->setObjectName(clock ? QStringLiteral("chb12hour") : QStringLiteral("chb12HourAlarm"));
    t.am = new QRadioButton(QStringLiteral("AM"), box);
    t.am->setObjectName(clock ? QStringLiteral("rdbAM") : QStringLiteral("rdbAlarmAM"));
    t.pm = new QRadioButton(QStringLiteral("PM"), box);
    t.pm->setObjectName(clock ? QStringLiteral("rdbPM") : QStringLiteral("rdbAlarmPM"));
    t.am->setChecked(true);
    // AM and PM form their own exclusive pair, with AM checked at the start.
    auto* halves = new QButtonGroup(box);
    halves->addButton(t.am);
    halves->addButton(t.pm);

    const int first = t.firstRegister;
    // Hundredths, seconds and minutes map, in that order, to the three registers from
    // firstRegister on. With firstRegister r, a minutes change reports register r + 2.
    const std::array<QSpinBox*, 3> plain{t.hundredths, t.seconds, t.minutes};
    for (int i = 0; i < 3; ++i)
        connect(plain[static_cast<std::size_t>(i)], &QSpinBox::valueChanged, this,
                [this, reg = first + i](int value) { timeSpinChange(reg, value); });
    // Hours do not go through timeSpinChange(). The hour spin, the 12-hour box and AM/PM all call
    // one handler, the clock's or the alarm's.
    auto hourChange = clock ? &TfrmPCF8593::chb12hourClick : &TfrmPCF8593::chb12HourAlarmClick;
    connect(t.hours, &QSpinBox::valueChanged, this, hourChange);
    connect(t.twelveHour, &QCheckBox::toggled, this, hourChange);
    for (QRadioButton* half : {t.am, t.pm})
        connect(half, &QRadioButton::toggled, this, [this, hourChange](bool on) {
            if (on)
                (this->*hourChange)();
        });

    auto* grid = new QGridLayout(box);
    QLabel* heading = label(clock ? QStringLiteral("lblClockTime") : QStringLiteral("lblAlarmTime"),
                            QStringLiteral("Hours     Minutes   Seconds   .01 Sec"), box);
    grid->addWidget(heading, 0, 0, 1, 5);
    // Each spin box stands under its word of the heading.
    grid->setHorizontalSpacing(0);
    // The column is the width of "Minutes   " in the heading's font. Each spin box is 6 pixels
    // narrower, so with zero spacing the boxes line up under the heading's words.
    const int column = heading->fontMetrics().horizontalAdvance(QStringLiteral("Minutes   "));
    for (QSpinBox* spin : {t.hours, t.minutes, t.seconds, t.hundredths})
        spin->setFixedWidth(column - 6);
    // Column 4 takes the spare width, so columns 0 to 3 stay at the spin boxes' width.
    grid->setColumnStretch(4, 1);
    grid->addWidget(t.hours, 1, 0);
    grid->addWidget(t.minutes, 1, 1);
    grid->addWidget(t.seconds, 1, 2);
    grid->addWidget(t.hundredths, 1, 3);
    auto* halfRow = new QHBoxLayout;
    halfRow->addWidget(t.twelveHour);
    halfRow->addWidget(t.am);
    halfRow->addWidget(t.pm);
    halfRow->addStretch(1);
    grid->addLayout(halfRow, 2, 0, 1, 5);
    return box;
}

QGroupBox* TfrmPCF8593::buildDate(int which, const QString& name, const QString& caption, const QString& hint)
{
    QGroupBox* box = group(name, caption, hint, this);
    // The lambdas below capture d by reference into dates_, so its elements must stay in place for
    // the window's life.
    DateControls& d = dates_[static_cast<std::size_t>(which)];
    const bool clock = which == Clock;
    d.firstRegister = clock ? rtc::reg::YearDate : rtc::reg::AlarmYearDate;
    d.calendar = new QCalendarWidget(box);
    d.calendar->setObjectName(clock ? QStringLiteral("ClockCalendar") : QStringLiteral("AlarmCalendar"));
    // Weeks start on Sunday, and no week numbers are shown.
    d.calendar->setFirstDayOfWeek(Qt::Sunday);
    d.calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    d.year = label(clock ? QStringLiteral("lblYear") : QStringLiteral("lblAlYear"), QStringLiteral("Year 1"), box);
    connect(d.calendar, &QCalendarWidget::selectionChanged, this, [this, &d] { calendarChange(d); });
    // Paging the calendar reports year and month separately from a change of selection.
    connect(d.calendar, &QCalendarWidget::currentPageChanged, this,
            [this, &d](int year, int month) { calendarPageChange(d, year, month); });
    auto* column = new QVBoxLayout(box);
    column->addWidget(d.calendar);
    column->addWidget(d.year);
    // Only the alarm date group gets the weekday list, built hidden.
    if (!clock) {
        chbWeekdays_ = new QListWidget(box);
        chbWeekdays_->setObjectName(QStringLiteral("chbWeekdays"));
        for (const char* day : kWeekdays) {
            auto* item = new QListWidgetItem(QString::fromLatin1(day), chbWeekdays_);
            // Items can be checked but not selected.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        chbWeekdays_->hide();
        // Connected after every item has its check state, so building the list calls
        // chbWeekdaysClick() for none of them.
        connect(chbWeekdays_, &QListWidget::itemChanged, this, &TfrmPCF8593::chbWeekdaysClick);
        column->addWidget(chbWeekdays_);
    }
    return box;
}

// Read All, Write All and the cyclic toggle share one strip with no margins. The cyclic button
// starts with the caption "Off".
QWidget* TfrmPCF8593::buildButtons()
{
    auto* strip = new QWidget(this);
    auto* btnRead = new QPushButton(QStringLiteral("&Read All"), strip);
    btnRead->setObjectName(QStringLiteral("btnReadRegAll"));
    setHint(btnRead, QStringLiteral("Read all 16 registers"));
    auto* btnWrite = new QPushButton(QStringLiteral("&Write All"), strip);
    btnWrite->setObjectName(QStringLiteral("btnWriteRegAll"));
    setHint(btnWrite, QStringLiteral("Write all 16 registers"));
    // Only the cyclic button is kept in a member; the other two are reached only through their
    // connections.
    btnCyclic_ = new QPushButton(QStringLiteral("Off"), strip);
    btnCyclic_->setObjectName(QStringLiteral("btnCyclic"));
    setHint(btnCyclic_, QStringLiteral("Start/Stop register reading"));
    connect(btnRead, &QPushButton::clicked, this, &TfrmPCF8593::btnReadRegAllClick);
    connect(btnWrite, &QPushButton::clicked, this, &TfrmPCF8593::btnWriteRegAllClick);
    connect(btnCyclic_, &QPushButton::clicked, this, &TfrmPCF8593::btnCyclicClick);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(btnRead);
    row->addWidget(btnWrite);
    row->addSpacing(12);
    row->addWidget(label(QStringLiteral("lblCyclic"), QStringLiteral("Cyclic Read"), strip));
    row->addWidget(btnCyclic_);
    row->addStretch(1);
    return strip;
}

}  // namespace tw

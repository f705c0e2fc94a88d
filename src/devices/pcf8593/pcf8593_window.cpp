/*
 * Edits the clock chip's sixteen registers through hex fields, with every other control only
 * rewriting its bits of those fields through setField and setBits. Read All and Write All each run
 * one chained transaction through access_, starting at the control register. Read All hands what
 * it read to showRegisters, which sets the controls under showing_ so their change handlers leave
 * the fields exactly as read. Cyclic Read repeats Read All from a zero-interval timer and locks
 * editing, closing and exiting until it is turned off, whether by the user or by a failed read.
 */
#include "devices/pcf8593/pcf8593_window.h"

#include "devices/pcf8593/pcf8593_table.h"
#include "services/prompter.h"
#include "widgets/busy_guard.h"
#include "widgets/hex_field.h"
#include "widgets/radio_group.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

namespace tw {

namespace {

using namespace pcf8593;

// Shown by canClose; the menu's Close and Exit show the two-line text below instead.
const QString kCloseRefused = QStringLiteral("Please turn off Cyclic Read before exiting");
const QString kMenuRefused = QStringLiteral("Please turn off cyclic\nread before exiting");

// The list item of a register's bits; none for a code the list has no item for.
int itemOf(const ListRow& row, std::uint8_t reg, int items)
{
    // A code past the list's items gives -1: with four items, code 5 gives -1, which leaves the
    // combo box with no current item.
    const int code = (reg & row.mask) >> row.shift;
    return code < items ? code : -1;
}

}  // namespace

TfrmPCF8593::TfrmPCF8593(AppContext& context, QWidget* parent) : DeviceWindow(context, parent)
{
    setWindowTitle(QStringLiteral("PCF8583/PCF8593"));
    // The lambda reads the radio group on each transaction, so a new address choice reaches the
    // next read or write.
    access_ = makeRegisterAccess([this] { return address(); });
    // Exit refuses on its own while Cyclic Read is on.
    if (QAction* exit = fileMenu()->findChild<QAction*>(QStringLiteral("mnuExit"))) {
        // Drops every connection from Exit to this window so that only mnuExitClick below handles
        // it.
        disconnect(exit, &QAction::triggered, this, nullptr);
        connect(exit, &QAction::triggered, this, &TfrmPCF8593::mnuExitClick);
    }
    cyclicTimer_ = new QTimer(this);
    // A zero interval fires whenever the event loop is idle, so reads follow each other as fast as
    // they finish.
    cyclicTimer_->setInterval(0);
    connect(cyclicTimer_, &QTimer::timeout, this, &TfrmPCF8593::CyclicRead);
    buildControls();
    // Runs after buildControls because it sets the controls, and their handlers write the starting
    // fields.
    startFromCurrentTime();
}

TfrmPCF8593::~TfrmPCF8593() = default;

std::uint8_t TfrmPCF8593::address() const
{
    return rdgAddress_->address();
}

std::uint8_t TfrmPCF8593::simulatedChipAddress() const
{
    return address();
}

std::optional<std::uint8_t> TfrmPCF8593::field(int reg) const
{
    return fields_[static_cast<std::size_t>(reg)]->byte();
}

void TfrmPCF8593::startFromCurrentTime()
{
    const QDateTime now = currentDateTime(context());
    const QTime time = now.time();
    TimeControls& clock = times_[Clock];
    TimeControls& alarm = times_[Alarm];
    // Every change below writes its field, so the fields hold the time in BCD.
    clock.hours->setValue(time.hour() == 0 ? 12 : time.hour());
    alarm.hours->setValue(time.hour());
    for (TimeControls* t : {&clock, &alarm}) {
        t->minutes->setValue(time.minute());
        t->seconds->setValue(time.second());
        // Milliseconds to hundredths: 457 ms gives 45.
        t->hundredths->setValue(time.msec() / 10);
    }
    for (QComboBox* list : lists_)
        list->setCurrentIndex(0);
    for (TimeControls* t : {&clock, &alarm}) {
        t->twelveHour->setChecked(true);
        // Noon to one o'clock is 12 PM: the 12 is not above 12, so it needs saying.
        if (time.hour() == 12)
            t->pm->setChecked(true);
    }
    for (DateControls& d : dates_) {
        // Blocked so calendarChange does not run; shown is set by hand so the next change is
        // compared with today.
        const QSignalBlocker quiet(d.calendar);
        d.calendar->setSelectedDate(now.date());
        d.shown = now.date();
    }
}

void TfrmPCF8593::setField(int reg, std::uint8_t value)
{
    // While showRegisters runs, every control handler lands here and writes nothing.
    if (!showing_)
        fields_[static_cast<std::size_t>(reg)]->setByte(value);
}

void TfrmPCF8593::setBits(int reg, std::uint8_t mask, std::uint8_t bits)
{
    // A field holding no number counts as 0. Example: old 0x85, mask 0x30, bits 0x10 gives (0x85 &
    // 0xCF) | 0x10 = 0x95.
    const std::uint8_t old = field(reg).value_or(0);
    setField(reg, static_cast<std::uint8_t>((old & ~mask) | (bits & mask)));
}

void TfrmPCF8593::flagBoxClick(int row, bool checked)
{
    const FlagRow& r = kFlags[static_cast<std::size_t>(row)];
    // The Hold row's bit 6 gives mask 0x40.
    const auto mask = static_cast<std::uint8_t>(1 << r.bit);
    setBits(r.reg, mask, checked ? mask : 0);
    if (row == kAlarmEnableRow)
        followAlarmEnable();
}

void TfrmPCF8593::followAlarmEnable()
{
    const bool enabled = flagBoxes_[kAlarmEnableRow]->isChecked();
    flagBoxes_[kTimerFlagRow]->setText(enabled ? QStringLiteral("Timer Flag") : QStringLiteral("Seconds Flag"));
    flagBoxes_[kAlarmFlagRow]->setText(enabled ? QStringLiteral("Alarm Flag") : QStringLiteral("Minutes Flag"));
    // The weekday list is shown only for the weekday alarm mode; with the alarm disabled it is
    // left as it is.
    if (enabled)
        chbWeekdays_->setVisible(lists_[kAlarmModeList]->currentIndex() == kWeekdayAlarmItem);
}

void TfrmPCF8593::listChange(int row, int index)
{
    // A list left without a selection (a code it has no item for) says nothing
    // about the bits.
    if (index < 0)
        return;
    const ListRow& r = kLists[static_cast<std::size_t>(row)];
    // Dated alarm, item 3 of the alarm mode list, at shift 4 gives 0x30 under the list's mask.
    setBits(r.reg, r.mask, static_cast<std::uint8_t>(index << r.shift));
    if (row != kAlarmModeList)
        return;
    arrangeAlarmDate();
    if (index == kWeekdayAlarmItem) {
        // The alarm weekday/month register is cleared, then chbWeekdaysClick stores the mask of
        // the days already checked.
        setField(rtc::reg::AlarmWeekdayMonth, 0x00);
        chbWeekdaysClick();
    }
}

void TfrmPCF8593::arrangeAlarmDate()
{
    // Weekday mode hides the calendar and year label and shows the weekday list in the same group
    // box.
    const bool weekdays = lists_[kAlarmModeList]->currentIndex() == kWeekdayAlarmItem;
    grbAlarmDate_->setTitle(weekdays ? QStringLiteral("Weekday Alarms") : QStringLiteral("Alarm Date"));
    dates_[Alarm].calendar->setVisible(!weekdays);
    dates_[Alarm].year->setVisible(!weekdays);
    chbWeekdays_->setVisible(weekdays);
}

void TfrmPCF8593::timeSpinChange(int reg, int value)
{
    // reg is the spin box's own register; the value goes in as BCD.
    setField(reg, rtc::intToBcd(value));
}

void TfrmPCF8593::chb12hourClick()
{
    hourControlsChange(times_[Clock]);
}

void TfrmPCF8593::chb12HourAlarmClick()
{
    hourControlsChange(times_[Alarm]);
}

void TfrmPCF8593::hourControlsChange(TimeControls& time)
{
    // The changes made here come back through the same handler: the outer run
    // writes the field once everything has settled.
    if (time.adjusting)
        return;
    const QScopedValueRollback adjusting(time.adjusting, true);
    int value = time.hours->value();
    if (time.twelveHour->isChecked()) {
        // Going from 24-hour 15 to 12-hour gives 3 with PM checked. Going back to 24-hour only
        // raises the maximum: the value and PM stay.
        if (value > 12) {
            value -= 12;
            time.pm->setChecked(true);
        }
        // The value is set before the maximum drops to 12, so a 15 is not first clamped to 12.
        time.hours->setValue(value);
        time.hours->setMaximum(12);
    } else {
        time.hours->setMaximum(23);
    }
    // firstRegister + 3 is the hours register.
    setField(time.firstRegister + 3, rtc::hourByte({value, time.twelveHour->isChecked(), time.pm->isChecked()}));
}

void TfrmPCF8593::calendarChange(DateControls& date)
{
    const QDate selected = date.calendar->selectedDate();
    const QDate before = date.shown;
    date.shown = selected;
    const int yearDate = date.firstRegister;
    const int weekdayMonth = date.firstRegister + 1;
    // Only the changed part of the year/date byte is rewritten, and the year step reads the field
    // again, so a change of both day and year keeps both.
    if (selected.day() != before.day())
        setField(yearDate, rtc::withDay(field(yearDate).value_or(0), selected.day()));
    if (selected.year() != before.year()) {
        // The label shows only the year's two low bits: 2025 gives "Year 1".
        date.year->setText(QStringLiteral("Year %1").arg(rtc::yearBitsOf(selected.year())));
        setField(yearDate, rtc::withYear(field(yearDate).value_or(0), selected.year()));
    }
    // Whatever part of the date changed, the weekday follows the whole date.
    setField(weekdayMonth, rtc::weekdayMonthByte(selected));
}

void TfrmPCF8593::calendarPageChange(DateControls& date, int year, int month)
{
    // Paging to another month or year takes the selection along: the same day,
    // or the month's last day where it is shorter.
    const QDate selected = date.calendar->selectedDate();
    // Paging to the selection's own month, as setSelectedDate does, changes nothing.
    if (selected.year() == year && selected.month() == month)
        return;
    const QDate first(year, month, 1);
    // Selecting January 31 and paging to February 2025 selects February 28.
    date.calendar->setSelectedDate(QDate(year, month, std::min(selected.day(), first.daysInMonth())));
}

void TfrmPCF8593::chbWeekdaysClick()
{
    std::array<bool, 7> days{};
    for (int i = 0; i < chbWeekdays_->count(); ++i)
        days[static_cast<std::size_t>(i)] = chbWeekdays_->item(i)->checkState() == Qt::Checked;
    setField(rtc::reg::AlarmWeekdayMonth, rtc::weekdayMask(days));
}

void TfrmPCF8593::rdgAddressClick(int item)
{
    Q_UNUSED(item);
    // On the simulated bus the clock answers at the chosen address too.
    if (context().plugInChip)
        context().plugInChip(simulatedChip(), address());
}

void TfrmPCF8593::btnWriteRegAllClick()
{
    BusyGuard guard(writeBusy_);
    // A guard that tests false means a write is already running; the click is ignored.
    if (!guard)
        return;
    // Every field is made a byte before anything goes out.
    std::array<std::uint8_t, rtc::kRegisters> bytes{};
    for (int reg = 0; reg < rtc::kRegisters; ++reg) {
        HexField* f = fields_[static_cast<std::size_t>(reg)];
        const auto value = f->byte();
        // The first field without a number stops the whole write before anything is sent.
        if (!value) {
            conversionError(f->conversionText());
            return;
        }
        // Each field is rewritten from the byte it parsed to.
        f->setByte(*value);
        bytes[static_cast<std::size_t>(reg)] = *value;
    }
    // The address is taken once, at the click, for the transaction's lambda.
    const std::uint8_t a = address();
    (void)access_->chain(RegisterAccess::Kind::Write,
                         [&](Transaction& t) { (void)t.writeRegister(a, rtc::reg::Control, bytes); });
}

void TfrmPCF8593::btnReadRegAllClick()
{
    BusyGuard guard(readBusy_);
    if (!guard)
        return;
    (void)ReadAll();
}

StatusCode TfrmPCF8593::ReadAll()
{
    // reading_ stays set through the whole read, including any message box showRegisters opens, so
    // CyclicRead skips the ticks in between.
    const QScopedValueRollback reading(reading_, true);
    std::array<std::uint8_t, rtc::kRegisters> regs{};
    const std::uint8_t a = address();
    const StatusCode code = access_->chain(
        RegisterAccess::Kind::Read, [&](Transaction& t) { (void)t.readRegister(a, rtc::reg::Control, regs); },
        [&](StatusCode status) {
            // The controls change only after a read with Ok status.
            if (status == Status::Ok)
                (void)showRegisters(regs);
        });
    // Any failed read ends Cyclic Read.
    if (code != Status::Ok)
        stopCyclic();
    return code;
}

bool TfrmPCF8593::showRegisters(const std::array<std::uint8_t, 16>& regs)
{
    // The controls follow what was read without writing a field: the fields
    // keep the registers exactly as read.
    std::optional<std::uint8_t> notBcd;
    {
        const QScopedValueRollback showing(showing_, true);
        for (int reg = 0; reg < rtc::kRegisters; ++reg)
            fields_[static_cast<std::size_t>(reg)]->setByte(regs[static_cast<std::size_t>(reg)]);
        for (int row = 0; row < static_cast<int>(kFlags.size()); ++row) {
            const FlagRow& r = kFlags[static_cast<std::size_t>(row)];
            flagBoxes_[static_cast<std::size_t>(row)]->setChecked((regs[static_cast<std::size_t>(r.reg)] >> r.bit) & 1);
        }
        for (int row = 0; row < static_cast<int>(kLists.size()); ++row) {
            const ListRow& r = kLists[static_cast<std::size_t>(row)];
            QComboBox* list = lists_[static_cast<std::size_t>(row)];
            // An item of -1 clears the combo box, and listChange ignores that change.
            list->setCurrentIndex(itemOf(r, regs[static_cast<std::size_t>(r.reg)], list->count()));
        }
        // Runs after the lists are set, since it reads the alarm mode list.
        arrangeAlarmDate();
        for (TimeControls& t : times_) {
            const std::array<QSpinBox*, 3> spins{t.hundredths, t.seconds, t.minutes};
            for (int i = 0; i < 3; ++i) {
                const std::uint8_t byte = regs[static_cast<std::size_t>(t.firstRegister + i)];
                // A byte that is not BCD leaves its spin box unchanged; only the first such byte
                // is kept for the message.
                if (const auto value = rtc::bcdDigits(byte))
                    spins[static_cast<std::size_t>(i)]->setValue(*value);
                else if (!notBcd)
                    notBcd = byte;
            }
            showHour(t, regs[static_cast<std::size_t>(t.firstRegister + 3)]);
        }
        DateControls& clockDate = dates_[Clock];
        // The registers hold only the year's low bits, so the year is taken from the calendar; a
        // day or month that makes no valid date leaves the calendar unchanged.
        if (const auto date = rtc::dateIn(clockDate.calendar->selectedDate().year(), regs[rtc::reg::YearDate],
                                          regs[rtc::reg::WeekdayMonth])) {
            const QSignalBlocker quiet(clockDate.calendar);
            clockDate.calendar->setSelectedDate(*date);
            clockDate.shown = *date;
        }
        // Blocked so chbWeekdaysClick does not run for each row.
        const QSignalBlocker quiet(chbWeekdays_);
        const auto days = rtc::weekdaysOf(regs[rtc::reg::AlarmWeekdayMonth]);
        for (int i = 0; i < chbWeekdays_->count(); ++i)
            chbWeekdays_->item(i)->setCheckState(days[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
    if (!notBcd)
        return true;
    // Stopped before the message box, whose own event loop would go on reading.
    stopCyclic();
    conversionError(hex2(*notBcd));
    return false;
}

void TfrmPCF8593::showHour(TimeControls& time, std::uint8_t byte)
{
    const rtc::Hour hour = rtc::hourOf(byte);
    // Set so the format change below does not run hourControlsChange.
    const QScopedValueRollback adjusting(time.adjusting, true);
    // The format first, so the hour is set under its own maximum.
    time.twelveHour->setChecked(hour.twelveHour);
    // A 12-hour byte gets maximum 12 before its value is set, and a 24-hour byte gets maximum 23.
    time.hours->setMaximum(hour.twelveHour ? 12 : 23);
    time.hours->setValue(hour.value);
    (hour.pm ? time.pm : time.am)->setChecked(true);
}

void TfrmPCF8593::btnCyclicClick()
{
    if (cyclic_) {
        stopCyclic();
        return;
    }
    cyclic_ = true;
    btnCyclic_->setText(QStringLiteral("On"));
    // Editing stays off while Cyclic Read runs; stopCyclic turns it back on.
    setEditingEnabled(false);
    cyclicTimer_->start();
}

void TfrmPCF8593::CyclicRead()
{
    // One read per tick; a tick that arrives while a read runs (inside a message
    // box, say) is skipped.
    if (!cyclic_ || reading_)
        return;
    (void)ReadAll();
}

void TfrmPCF8593::stopCyclic()
{
    cyclic_ = false;
    cyclicTimer_->stop();
    btnCyclic_->setText(QStringLiteral("Off"));
    setEditingEnabled(true);
}

void TfrmPCF8593::setEditingEnabled(bool on)
{
    rdgAddress_->setEnabled(on);
    // Only the first six of the eight groups are switched.
    for (int i = 0; i < 6; ++i)
        groups_[static_cast<std::size_t>(i)]->setEnabled(on);
}

bool TfrmPCF8593::canClose()
{
    if (!cyclic_)
        return true;
    context().prompter->plainMessage(this, kCloseRefused);
    return false;
}

void TfrmPCF8593::mnuCloseClick()
{
    if (!cyclic_) {
        DeviceWindow::mnuCloseClick();
        return;
    }
    context().prompter->plainMessage(this, kMenuRefused);
    // After the refusal the window is shown maximized again.
    if (QMdiSubWindow* sub = subWindow())
        sub->showMaximized();
}

void TfrmPCF8593::mnuExitClick()
{
    if (cyclic_) {
        context().prompter->plainMessage(this, kMenuRefused);
        return;
    }
    DeviceWindow::mnuExitClick();
}

}  // namespace tw

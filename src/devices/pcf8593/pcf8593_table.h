/*
 * Gives the clock window one row per control: each field row names the hex field of one of the
 * sixteen registers, each flag row a check box and the single register bit it sets, and each list
 * row a combo box whose item index is the code held in its masked, shifted bits. The window pairs
 * its check boxes and combo boxes with these rows by index, both when a control edits a field and
 * when Read All sets the controls from what it read, so the row order here is the control order
 * there.
 */
#pragma once
// The clock window as data: its sixteen fields, its flag boxes and its lists,
// each with the register bits it edits.
#include "devices/pcf8593/rtc_registers.h"

#include <array>

namespace tw::pcf8593 {

struct FieldRow {
    const char* name;
    const char* hint;
};
// One row per register, at that register's own index, so the window's fields_ array lines up with
// register numbers.
inline constexpr std::array<FieldRow, rtc::kRegisters> kFields{{
    {"edtControl", "Control/Status Register"},
    {"edtClkHunSec", "Clock 1/100 seconds"},
    {"edtClkSec", "Clock seconds"},
    {"edtClkMinutes", "Clock minutes"},
    {"edtClkHours", "Clock hours"},
    {"edtClkYears", "Clock years"},
    {"edtClkMonths", "Clock months"},
    {"edtClkTimer", "Clock timer"},
    {"edtAlarm", "Alarm control"},
    {"edtAlarmHun", "Alarm 1/100 seconds"},
    {"edtAlarmSec", "Alarm seconds"},
    {"edtAlarmMin", "Alarm minutes"},
    {"edtAlarmHours", "Alarm hours"},
    {"edtAlarmYears", "Alarm years"},
    {"edtAlarmMonths", "Alarm months"},
    {"edtAlarmTimer", "Alarm timer"},
}};

// The two fields the user types; the others only follow the controls.
[[nodiscard]] constexpr bool typedField(int reg)
{
    return reg == rtc::reg::Timer || reg == rtc::reg::AlarmTimer;
}

struct FlagRow {
    const char* name;
    const char* caption;
    int reg;
    int bit;
};
// The two rows whose captions followAlarmEnable swaps, and the row whose click calls it.
inline constexpr int kTimerFlagRow = 0;
inline constexpr int kAlarmFlagRow = 1;
inline constexpr int kAlarmEnableRow = 2;
inline constexpr int kControlFlags = 6;  // the first six rows are the control register's
inline constexpr std::array<FlagRow, 9> kFlags{{
    {"chbTimerFlag", "Seconds Flag", rtc::reg::Control, 0},
    {"chbAlarmFlag", "Minutes Flag", rtc::reg::Control, 1},
    {"chbAlarmEnable", "Alarm Enable", rtc::reg::Control, 2},
    {"chbMask", "Mask Flag", rtc::reg::Control, 3},
    {"chbHold", "Hold Last Count", rtc::reg::Control, 6},
    {"chbStop", "Stop Counting Flag", rtc::reg::Control, 7},
    {"chbTimerInterrupt", "Timer Int. Enable", rtc::reg::AlarmControl, 3},
    {"chbTimerAlarm", "Timer Alarm Enable", rtc::reg::AlarmControl, 6},
    {"chbAlarmInterrupt", "Alarm Int. Enable", rtc::reg::AlarmControl, 7},
}};

struct ListRow {
    const char* name;
    const char* hint;
    int reg;
    int shift;
    std::uint8_t mask;
    std::array<const char*, 6> items;  // up to the first null
};
inline constexpr int kFunctionList = 0;
inline constexpr int kTimerList = 1;
inline constexpr int kAlarmModeList = 2;
// Each row's item index is the code stored under its mask at its shift: Daily alarm, item 1 of the
// alarm mode list, stores 1 << 4 in the alarm control register. Unused item slots are left null.
inline constexpr std::array<ListRow, 3> kLists{{
    {"cmbFunction", "Function mode", rtc::reg::Control, 4, rtc::control::FunctionBits,
     {"Clock 32.768 KHz", "Clock 50 Hz"}},
    {"cmbTimer", "Timer function", rtc::reg::AlarmControl, 0, rtc::alarm::TimerFunctionBits,
     {"No Timer", "1/100 seconds", "Seconds", "Minutes", "Hours", "Days"}},
    {"cmbAlarmMode", "Clock Alarm function", rtc::reg::AlarmControl, 4, rtc::alarm::ClockAlarmBits,
     {"No clock alarm", "Daily alarm", "Weekday alarm", "Dated alarm"}},
}};
// The alarm mode item that swaps the alarm calendar for the weekday list.
inline constexpr int kWeekdayAlarmItem = 2;

// Row i of the weekday list is bit i of the weekday alarm mask, so Sunday is bit 0, matching
// rtc::weekdayOf.
inline constexpr std::array<const char*, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

}  // namespace tw::pcf8593

#pragma once
// The register rules of the PCF8583 and PCF8593 clocks, free of widgets: packed
// BCD both ways, the hour byte, the two date registers and the weekday mask of
// the weekday alarm. The clock window and the simulated clock both use them.
#include <QDate>
#include <array>
#include <cstdint>
#include <optional>

namespace tw::rtc {

// The sixteen registers both chips have.
inline constexpr int kRegisters = 16;

namespace reg {
inline constexpr int Control = 0x00;
inline constexpr int Hundredths = 0x01;
inline constexpr int Seconds = 0x02;
inline constexpr int Minutes = 0x03;
inline constexpr int Hours = 0x04;
inline constexpr int YearDate = 0x05;
inline constexpr int WeekdayMonth = 0x06;
inline constexpr int Timer = 0x07;
inline constexpr int AlarmControl = 0x08;
inline constexpr int AlarmHundredths = 0x09;
inline constexpr int AlarmSeconds = 0x0A;
inline constexpr int AlarmMinutes = 0x0B;
inline constexpr int AlarmHours = 0x0C;
inline constexpr int AlarmYearDate = 0x0D;
inline constexpr int AlarmWeekdayMonth = 0x0E;
inline constexpr int AlarmTimer = 0x0F;
}  // namespace reg

// Control/status register bits.
namespace control {
inline constexpr std::uint8_t TimerFlag = 0x01;  // the seconds flag while the alarm is off
inline constexpr std::uint8_t AlarmFlag = 0x02;  // the minutes flag while the alarm is off
inline constexpr std::uint8_t AlarmEnable = 0x04;
inline constexpr std::uint8_t Mask = 0x08;
inline constexpr std::uint8_t FunctionBits = 0x30;
inline constexpr std::uint8_t Hold = 0x40;
inline constexpr std::uint8_t Stop = 0x80;
}  // namespace control

// The function modes of control bits 5-4.
enum class Function { Clock32kHz = 0, Clock50Hz = 1, EventCounter = 2, Test = 3 };
[[nodiscard]] inline Function functionOf(std::uint8_t controlByte)
{
    return static_cast<Function>((controlByte & control::FunctionBits) >> 4);
}

// Alarm control register bits.
namespace alarm {
inline constexpr std::uint8_t TimerFunctionBits = 0x07;
inline constexpr std::uint8_t TimerInterrupt = 0x08;
inline constexpr std::uint8_t ClockAlarmBits = 0x30;
inline constexpr std::uint8_t TimerAlarm = 0x40;
inline constexpr std::uint8_t AlarmInterrupt = 0x80;
}  // namespace alarm

// The clock alarm functions of alarm control bits 5-4.
enum class ClockAlarm { None = 0, Daily = 1, Weekday = 2, Dated = 3 };
[[nodiscard]] inline ClockAlarm clockAlarmOf(std::uint8_t alarmControl)
{
    return static_cast<ClockAlarm>((alarmControl & alarm::ClockAlarmBits) >> 4);
}

// Packed BCD, tens in the high nibble: 59 gives 0x59. Values 0 to 99.
[[nodiscard]] constexpr std::uint8_t intToBcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}
// The nibbles as tens and units, whatever they hold: 0x1A gives 20.
[[nodiscard]] constexpr int bcdToInt(std::uint8_t bcd)
{
    return (bcd / 16) * 10 + bcd % 16;
}
// The byte's two hex digits read as a decimal number: nothing when one of them
// is not a decimal digit (0x5A).
[[nodiscard]] constexpr std::optional<int> bcdDigits(std::uint8_t bcd)
{
    if (bcd / 16 > 9 || bcd % 16 > 9)
        return std::nullopt;
    return bcdToInt(bcd);
}

// Hours register: bits 5-0 the hour in BCD, bit 6 PM, bit 7 the 12-hour format.
inline constexpr std::uint8_t kHourPm = 0x40;
inline constexpr std::uint8_t kHour12 = 0x80;
struct Hour {
    int value = 0;  // 1 to 12 in the 12-hour format, 0 to 23 otherwise
    bool twelveHour = false;
    bool pm = false;
    friend bool operator==(const Hour&, const Hour&) = default;
};
[[nodiscard]] std::uint8_t hourByte(const Hour& hour);
[[nodiscard]] Hour hourOf(std::uint8_t byte);
// An hour of the day (0 to 23) in the 12-hour format: midnight is 12 AM, noon
// 12 PM, 15 o'clock 3 PM.
[[nodiscard]] Hour twelveHourOf(int hour24);

// Year/date register: bits 7-6 the year of the four-year cycle (0 is the leap
// year), bits 5-0 the day of the month in BCD. Weekday/month register: bits 7-5
// the weekday (0 Sunday to 6 Saturday), bits 4-0 the month in BCD.
inline constexpr std::uint8_t kDayBits = 0x3F;
inline constexpr std::uint8_t kMonthBits = 0x1F;
[[nodiscard]] int weekdayOf(const QDate& date);  // 0 Sunday to 6 Saturday
// The year's place in the four-year cycle: 2008 and 2012 give 0.
[[nodiscard]] int yearBitsOf(int year);
// The two registers of a date.
[[nodiscard]] std::array<std::uint8_t, 2> dateRegisters(const QDate& date);
// A new day of the month, the year bits kept.
[[nodiscard]] std::uint8_t withDay(std::uint8_t yearDate, int day);
// A new year, the day kept.
[[nodiscard]] std::uint8_t withYear(std::uint8_t yearDate, int year);
// The weekday and month of a date in the weekday/month register.
[[nodiscard]] std::uint8_t weekdayMonthByte(const QDate& date);
// The registers' day and month in a given year: nothing when that is no date
// (day 0, 31 June, month 13, 29 February of a year that is not a leap year).
[[nodiscard]] std::optional<QDate> dateIn(int year, std::uint8_t yearDate, std::uint8_t weekdayMonth);
// Days of a month, February by the chip's year bits (29 in year 0).
[[nodiscard]] int daysInMonth(int month, int yearBits);

// Weekday alarm mask: bit i for weekday i (0 Sunday to 6 Saturday).
[[nodiscard]] std::uint8_t weekdayMask(const std::array<bool, 7>& days);
[[nodiscard]] std::array<bool, 7> weekdaysOf(std::uint8_t mask);

}  // namespace tw::rtc

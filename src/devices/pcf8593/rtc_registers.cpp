/*
 * Converts between the clock's packed register bytes and plain values: hours with their 12-hour
 * and PM bits, the date register pair holding the day, the year's two low bits, the weekday and
 * the month, and the seven-bit weekday alarm mask. The window packs control values into fields and
 * unpacks read registers into controls with these, so each pack function must agree with its
 * unpack partner.
 */
#include "devices/pcf8593/rtc_registers.h"

namespace tw::rtc {

std::uint8_t hourByte(const Hour& hour)
{
    // A PM chosen in the 24-hour format still sets bit 6: the byte says what the
    // controls say.
    return static_cast<std::uint8_t>(intToBcd(hour.value) + (hour.twelveHour ? kHour12 : 0) + (hour.pm ? kHourPm : 0));
}

Hour hourOf(std::uint8_t byte)
{
    // The low six bits hold the BCD hour; the format and PM bits sit above them.
    return {bcdToInt(byte & 0x3F), (byte & kHour12) != 0, (byte & kHourPm) != 0};
}

Hour twelveHourOf(int hour24)
{
    // Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    const int value = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return {value, true, hour24 >= 12};
}

int weekdayOf(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, so Sunday becomes 0.
    return date.dayOfWeek() % 7;
}

int yearBitsOf(int year)
{
    // Kept in 0 to 3 for negative years too: -1 gives ((-1) + 4) % 4 = 3.
    return ((year % 4) + 4) % 4;
}

std::uint8_t withDay(std::uint8_t yearDate, int day)
{
    return static_cast<std::uint8_t>((yearDate & ~kDayBits) | intToBcd(day));
}

std::uint8_t withYear(std::uint8_t yearDate, int year)
{
    // The year bits go into bits 6 and 7; the day bits are kept.
    return static_cast<std::uint8_t>((yearDate & kDayBits) | (yearBitsOf(year) << 6));
}

std::uint8_t weekdayMonthByte(const QDate& date)
{
    // Times 32 puts the weekday in bits 5 to 7 above the BCD month.
    return static_cast<std::uint8_t>(weekdayOf(date) * 32 + intToBcd(date.month()));
}

std::array<std::uint8_t, 2> dateRegisters(const QDate& date)
{
    return {withYear(withDay(0, date.day()), date.year()), weekdayMonthByte(date)};
}

std::optional<QDate> dateIn(int year, std::uint8_t yearDate, std::uint8_t weekdayMonth)
{
    // The registers hold no full year, so the caller supplies it; a day of 0 or a day past the
    // month's end gives no date.
    const QDate date(year, bcdToInt(weekdayMonth & kMonthBits), bcdToInt(yearDate & kDayBits));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int daysInMonth(int month, int yearBits)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    // A month out of range counts as 31 days; year bits 0 make February 29 days long.
    if (month == 2 && yearBits == 0)
        return 29;
    return days[static_cast<std::size_t>(month - 1)];
}

std::uint8_t weekdayMask(const std::array<bool, 7>& days)
{
    std::uint8_t mask = 0;
    // Day i sets bit i: Sunday and Wednesday give 0x09.
    for (std::size_t i = 0; i < days.size(); ++i)
        if (days[i])
            mask = static_cast<std::uint8_t>(mask | (1u << i));
    return mask;
}

std::array<bool, 7> weekdaysOf(std::uint8_t mask)
{
    std::array<bool, 7> days{};
    for (std::size_t i = 0; i < days.size(); ++i)
        days[i] = (mask >> i) & 1;
    return days;
}

}  // namespace tw::rtc

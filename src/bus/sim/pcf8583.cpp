#include "bus/sim/pcf8583.h"

#include "devices/pcf8593/rtc_registers.h"

namespace tw::sim {

namespace {

using namespace tw::rtc;

constexpr std::int64_t kStepMicros = 10'000;  // one hundredth of a second
constexpr int kStepsPerSecond = 100;
constexpr std::uint8_t kPcf8593Address = 0xA2;

// Counts a BCD byte on; true when it went from limit - 1 back to 0.
bool countBcd(std::uint8_t& byte, int limit)
{
    const int next = bcdToInt(byte) + 1;
    if (next < limit) {
        byte = intToBcd(next);
        return false;
    }
    byte = 0;
    return true;
}

}  // namespace

Pcf8583::Pcf8583(std::uint8_t address, Part part)
    : address_(part == Part::PCF8593 ? kPcf8593Address : static_cast<std::uint8_t>(address & 0xFE)),
      part_(part),
      memory_(part == Part::PCF8593 ? kRegisters : 256, 0)
{
    // Power-on: counting in the 32.768 kHz mode, 24-hour format, at 0:00:00.00 on
    // the first of January of year 0.
    at(reg::YearDate) = 0x01;
    at(reg::WeekdayMonth) = 0x01;
}

void Pcf8583::setClock(Clock clock)
{
    SimChip::setClock(std::move(clock));
    counted_ = nowMicros();
}

std::string Pcf8583::describe() const
{
    return part_ == Part::PCF8593 ? "PCF8593 clock/calendar, registers 00h-0Fh, answers at A2h only"
                                  : "PCF8583 clock/calendar with 240 bytes of RAM";
}

bool Pcf8583::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    pointerNext_ = (addressByte & 1) == 0;
    catchUp();
    return true;
}

bool Pcf8583::onWrite(std::uint8_t byte)
{
    catchUp();
    if (pointerNext_) {
        pointerNext_ = false;
        pointer_ = byte % size();
        return true;
    }
    store(pointer_, byte);
    pointer_ = (pointer_ + 1) % size();
    return true;
}

std::uint8_t Pcf8583::onRead()
{
    catchUp();
    const std::uint8_t value = readOut(pointer_);
    pointer_ = (pointer_ + 1) % size();
    return value;
}

std::uint8_t Pcf8583::reg(int number)
{
    catchUp();
    return readOut(number);
}

void Pcf8583::countEvents(int events)
{
    catchUp();
    if (functionOf(at(reg::Control)) != Function::EventCounter || (at(reg::Control) & control::Stop))
        return;
    for (int i = 0; i < events; ++i)
        countEvent();
}

std::uint8_t Pcf8583::readOut(int number) const
{
    const std::uint8_t controlByte = at(reg::Control);
    if (number >= reg::Hundredths && number <= reg::Timer && (controlByte & control::Hold))
        return held_[static_cast<std::size_t>(number)];
    if (number == reg::Control) {
        const Function function = functionOf(controlByte);
        const bool clock = function == Function::Clock32kHz || function == Function::Clock50Hz;
        if (clock && !(controlByte & control::AlarmEnable)) {
            // With the alarm off the two flags are square waves: seconds and minutes
            // at a 50 % duty factor.
            std::uint8_t value = controlByte & ~(control::TimerFlag | control::AlarmFlag);
            if (bcdToInt(at(reg::Hundredths)) >= 50)
                value |= control::TimerFlag;
            if (bcdToInt(at(reg::Seconds)) >= 30)
                value |= control::AlarmFlag;
            return value;
        }
    }
    if (controlByte & control::Mask) {
        // The date and month counts alone, without year and weekday.
        if (number == reg::YearDate)
            return at(number) & kDayBits;
        if (number == reg::WeekdayMonth)
            return at(number) & kMonthBits;
    }
    return at(number);
}

void Pcf8583::store(int number, std::uint8_t byte)
{
    if (number == reg::Control) {
        const std::uint8_t was = at(reg::Control);
        if ((byte & control::Hold) && !(was & control::Hold))
            for (int r = reg::Hundredths; r <= reg::Timer; ++r)
                held_[static_cast<std::size_t>(r)] = at(r);
    }
    at(number) = byte;
}

bool Pcf8583::armed() const
{
    // Without the alarm enable bit registers 08 to 0F are plain RAM.
    if (!(at(reg::Control) & control::AlarmEnable))
        return false;
    const std::uint8_t alarmControl = at(reg::AlarmControl);
    return (alarmControl & alarm::TimerFunctionBits) != 0 || clockAlarmOf(alarmControl) != ClockAlarm::None;
}

void Pcf8583::catchUp()
{
    const std::int64_t now = nowMicros();
    const std::uint8_t controlByte = at(reg::Control);
    const Function function = functionOf(controlByte);
    // A stopped chip holds its divider at zero: counting starts afresh a whole
    // step after the stop bit is cleared. The test mode is not simulated.
    if ((controlByte & control::Stop) || function == Function::Test) {
        counted_ = now;
        return;
    }
    // A clock that went back was replaced (a test's, say): count from its present.
    if (now <= counted_) {
        counted_ = now;
        return;
    }
    std::int64_t steps = (now - counted_) / kStepMicros;
    counted_ += steps * kStepMicros;
    if (function == Function::EventCounter) {
        if (!eventSource_)
            return;
        for (; steps > 0; --steps)
            countEvent();
        return;
    }
    while (steps > 0) {
        // Nothing to watch within a second: count it in one go.
        if (steps >= kStepsPerSecond && at(reg::Hundredths) == 0 && !armed()) {
            carrySeconds();
            steps -= kStepsPerSecond;
            continue;
        }
        tickHundredth();
        --steps;
    }
}

void Pcf8583::tickHundredth()
{
    const bool wrapped = countBcd(at(reg::Hundredths), 100);
    timerCount(1);
    if (wrapped)
        carrySeconds();
    checkClockAlarm();
}

void Pcf8583::carrySeconds()
{
    const bool wrapped = countBcd(at(reg::Seconds), 60);
    timerCount(2);
    if (wrapped)
        carryMinutes();
}

void Pcf8583::carryMinutes()
{
    const bool wrapped = countBcd(at(reg::Minutes), 60);
    timerCount(3);
    if (wrapped)
        carryHours();
}

void Pcf8583::carryHours()
{
    Hour hour = hourOf(at(reg::Hours));
    bool newDay = false;
    if (hour.twelveHour) {
        // 11 AM to 12 PM turns to the afternoon, 11 PM to 12 AM to the next day.
        hour.value = hour.value >= 12 ? 1 : hour.value + 1;
        if (hour.value == 12) {
            hour.pm = !hour.pm;
            newDay = !hour.pm;
        }
    } else if (++hour.value >= 24) {
        hour.value = 0;
        newDay = true;
    }
    at(reg::Hours) = hourByte(hour);
    timerCount(4);
    if (newDay)
        carryDays();
}

void Pcf8583::carryDays()
{
    std::uint8_t& yearDate = at(reg::YearDate);
    std::uint8_t& weekdayMonth = at(reg::WeekdayMonth);
    int yearBits = yearDate >> 6;
    int day = bcdToInt(yearDate & kDayBits) + 1;
    int month = bcdToInt(weekdayMonth & kMonthBits);
    const int weekday = ((weekdayMonth >> 5) + 1) % 7;
    if (day > daysInMonth(month, yearBits)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            yearBits = (yearBits + 1) % 4;
        }
    }
    yearDate = static_cast<std::uint8_t>((yearBits << 6) | intToBcd(day));
    weekdayMonth = static_cast<std::uint8_t>((weekday << 5) | intToBcd(month));
    timerCount(5);
}

void Pcf8583::timerCount(int function)
{
    if (!(at(reg::Control) & control::AlarmEnable))
        return;
    const std::uint8_t alarmControl = at(reg::AlarmControl);
    if ((alarmControl & alarm::TimerFunctionBits) != function)
        return;
    if (countBcd(at(reg::Timer), 100))
        at(reg::Control) |= control::TimerFlag;
    if ((alarmControl & alarm::TimerAlarm) && at(reg::Timer) == at(reg::AlarmTimer))
        at(reg::Control) |= control::AlarmFlag;
}

void Pcf8583::checkClockAlarm()
{
    if (!(at(reg::Control) & control::AlarmEnable))
        return;
    const ClockAlarm kind = clockAlarmOf(at(reg::AlarmControl));
    if (kind == ClockAlarm::None)
        return;
    // The PM bit counts only in the 12-hour format.
    const std::uint8_t hourBits = (at(reg::Hours) & kHour12) ? 0x7F : 0x3F;
    const bool time = at(reg::Hundredths) == at(reg::AlarmHundredths) && at(reg::Seconds) == at(reg::AlarmSeconds)
        && at(reg::Minutes) == at(reg::AlarmMinutes)
        && (at(reg::Hours) & hourBits) == (at(reg::AlarmHours) & hourBits);
    if (!time)
        return;
    bool day = true;
    if (kind == ClockAlarm::Weekday)
        day = (at(reg::AlarmWeekdayMonth) >> (at(reg::WeekdayMonth) >> 5)) & 1;
    else if (kind == ClockAlarm::Dated)
        day = (at(reg::YearDate) & kDayBits) == (at(reg::AlarmYearDate) & kDayBits)
            && (at(reg::WeekdayMonth) & kMonthBits) == (at(reg::AlarmWeekdayMonth) & kMonthBits);
    if (day)
        at(reg::Control) |= control::AlarmFlag;
}

void Pcf8583::countEvent()
{
    // Six BCD digits in registers 1 to 3, the lowest two first. The timer counts
    // every event, every 100th, 10 000th or millionth by its function.
    int function = 1;
    timerCount(function);
    for (int r = reg::Hundredths; r <= reg::Minutes; ++r) {
        if (!countBcd(at(r), 100))
            break;
        timerCount(++function);
    }
    if ((at(reg::Control) & control::AlarmEnable) && clockAlarmOf(at(reg::AlarmControl)) == ClockAlarm::Daily
        && at(reg::Hundredths) == at(reg::AlarmHundredths) && at(reg::Seconds) == at(reg::AlarmSeconds)
        && at(reg::Minutes) == at(reg::AlarmMinutes))
        at(reg::Control) |= control::AlarmFlag;
}

}  // namespace tw::sim

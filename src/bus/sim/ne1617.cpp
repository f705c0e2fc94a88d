/*
 * Simulates an NE1617 temperature monitor whose registers are indexed by read command code.
 * catchUp() runs every conversion due by simulated time at the rate in RCR, skipped in standby,
 * and sets the busy bit; reg(), onStart() and the one-shot call it so values are current.
 * convert() latches status flags against the limits, and onStop() clears stale ones only after a
 * status read. Commands 0x09 to 0x0E write configuration, rate and limits, and 0x0F starts one
 * conversion.
 */
#include "bus/sim/ne1617.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::sim {

namespace {

// The values 0 to 8 are the read commands and the register indices, so reg() indexes regs_ with
// the command directly.
enum Reg { RIT, RET, RS, RC, RCR, RIHL, RILL, REHL, RELL };
constexpr std::uint8_t kOneShot = 0x0F;
constexpr std::uint8_t kBusy = 0x80, kIHLF = 0x40, kILLF = 0x20, kEHLF = 0x10, kELLF = 0x08, kOpen = 0x04;
constexpr std::uint8_t kStandby = 0x40;

// Temperatures and limits are two's-complement bytes: 0xC9 is -55 and 0x7F is 127.
int asSigned(std::uint8_t v)
{
    return static_cast<std::int8_t>(v);
}

}  // namespace

Ne1617::Ne1617(std::uint8_t address) : address_(address & 0xFE)
{
    regs_[RCR] = 0x02;  // 0.25 Hz
    regs_[RIHL] = regs_[REHL] = 0x7F;
    regs_[RILL] = regs_[RELL] = 0xC9;  // -55 °C
    // A conversion at time 0 gives the registers values before the first one falls due one period
    // later.
    convert(0);
    nextConversion_ = periodMicros(regs_[RCR]);
}

int Ne1617::drift(std::int64_t micros, double mean, double swing, double period) const
{
    const double seconds = static_cast<double>(micros) / 1e6;
    // For example, a mean of 38, a swing of 4 and a period of 90 s give 42 at 22.5 s.
    return static_cast<int>(std::lround(mean + swing * std::sin(2 * std::numbers::pi * seconds / period)));
}

void Ne1617::convert(std::int64_t micros)
{
    // A value set in internal_ or external_ replaces the drift; both are clamped to the signed
    // byte range.
    const int inside = std::clamp(internal_.value_or(drift(micros, 38.0, 4.0, 90.0)), -128, 127);
    int outside = std::clamp(external_.value_or(drift(micros, 52.0, 9.0, 50.0)), -128, 127);
    std::uint8_t& status = regs_[RS];
    if (open_) {
        outside = 127;
        status |= kOpen | kEHLF;
    }
    regs_[RIT] = static_cast<std::uint8_t>(inside);
    regs_[RET] = static_cast<std::uint8_t>(outside);
    // Flags are latched: a conversion only sets them.
    if (inside >= asSigned(regs_[RIHL]))
        status |= kIHLF;
    if (inside < asSigned(regs_[RILL]))
        status |= kILLF;
    if (outside >= asSigned(regs_[REHL]))
        status |= kEHLF;
    if (outside < asSigned(regs_[RELL]))
        status |= kELLF;
    lastConversion_ = micros;
    busyUntil_ = micros + kConversionMicros;
}

void Ne1617::catchUp()
{
    const std::int64_t now = nowMicros();
    if ((regs_[RC] & kStandby) == 0) {
        // Rate codes above 7 run at the rate of code 7.
        const std::int64_t period = periodMicros(std::min<int>(regs_[RCR], 7));
        // After a long silence only the latest conversions matter.
        if (now - nextConversion_ > 4 * period)
            nextConversion_ = now - (now - nextConversion_) % period;
        while (nextConversion_ <= now) {
            convert(nextConversion_);
            nextConversion_ += period;
        }
    }
    if (now < busyUntil_)
        regs_[RS] |= kBusy;
    else
        regs_[RS] &= static_cast<std::uint8_t>(~kBusy);
}

std::uint8_t Ne1617::reg(std::uint8_t command)
{
    catchUp();
    // Other commands, such as the write commands 0x09 to 0x0F, read 0xFF.
    return command <= RELL ? regs_[command] : 0xFF;
}

void Ne1617::onStart()
{
    catchUp();
    commandPhase_ = false;
}

void Ne1617::onStop()
{
    if (!statusRead_)
        return;
    statusRead_ = false;
    // A read of the status byte clears the flags whose condition is gone.
    const int inside = asSigned(regs_[RIT]);
    const int outside = asSigned(regs_[RET]);
    // A flag survives only while its condition still holds for the stored readings; busy keeps its
    // own state.
    std::uint8_t keep = 0;
    if (inside >= asSigned(regs_[RIHL]))
        keep |= kIHLF;
    if (inside < asSigned(regs_[RILL]))
        keep |= kILLF;
    if (open_)
        keep |= kOpen | kEHLF;
    else if (outside >= asSigned(regs_[REHL]))
        keep |= kEHLF;
    if (!open_ && outside < asSigned(regs_[RELL]))
        keep |= kELLF;
    regs_[RS] &= static_cast<std::uint8_t>(keep | kBusy);
}

bool Ne1617::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    // A read uses the command left from an earlier write, since command_ persists across
    // transactions.
    commandPhase_ = (addressByte & 1) == 0;
    gotCommand_ = false;
    return true;
}

bool Ne1617::onWrite(std::uint8_t byte)
{
    if (commandPhase_) {
        commandPhase_ = false;
        // Refusing shows an unknown command as a missing acknowledge.
        if (byte > kOneShot)
            return false;
        command_ = byte;
        gotCommand_ = true;
        if (byte == kOneShot) {
            // Ignored while a conversion runs; in running mode the rate timer starts again.
            const std::int64_t now = nowMicros();
            if (now >= busyUntil_) {
                convert(now);
                nextConversion_ = now + periodMicros(std::min<int>(regs_[RCR], 7));
                // Runs after busyUntil_ moved forward, so the busy bit is set at once.
                catchUp();
            }
        }
        return true;
    }
    // Each write command takes exactly one data byte; gotCommand_ is cleared below, so a second
    // byte is refused.
    if (!gotCommand_ || command_ < 0x09 || command_ > 0x0E)
        return false;  // the read commands and the one-shot take no data
    gotCommand_ = false;
    switch (command_) {
    case 0x09: {
        const bool wasStandby = (regs_[RC] & kStandby) != 0;
        regs_[RC] = byte & 0xC0;
        // Leaving standby makes a conversion due now, so the next catchUp() converts at once.
        if (wasStandby && (byte & kStandby) == 0)
            nextConversion_ = nowMicros();
        break;
    }
    case 0x0A:
        regs_[RCR] = byte & 0x07;
        break;
    default:
        // Commands 0x0B to 0x0E map in order onto RIHL, RILL, REHL and RELL; for example, 0x0D
        // sets REHL.
        regs_[static_cast<std::size_t>(RIHL + (command_ - 0x0B))] = byte;
        break;
    }
    return true;
}

std::uint8_t Ne1617::onRead()
{
    const std::uint8_t value = reg(command_);
    // Marks the status as read, so that onStop() drops the flags whose condition has ended.
    if (command_ == RS)
        statusRead_ = true;
    return value;
}

std::string Ne1617::describe() const
{
    return "local and remote temperature monitor (NE1617)";
}

}  // namespace tw::sim

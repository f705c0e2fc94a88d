#include "bus/sim/lm75a.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::sim {

namespace {

constexpr std::array<int, 4> kFaultQueue{1, 2, 4, 6};

// Tos and Thyst hold 0.5 °C steps in bits 15..7; as Temp counts (0.125 °C in
// bits 15..5) they are four times as many.
int limitInEighths(std::uint16_t raw)
{
    return static_cast<std::int16_t>(raw & 0xFF80) / 128 * 4;
}

}  // namespace

Lm75a::Lm75a(std::uint8_t address) : address_(address & 0xFE)
{
    convert(0);
    nextConversion_ = kConversionMicros;
}

double Lm75a::measured(std::int64_t micros) const
{
    if (fixed_)
        return *fixed_;
    // A room that warms and cools: a slow swing with a faster ripple on top,
    // mostly between 20 and 32 °C.
    const double seconds = static_cast<double>(micros) / 1e6;
    return 26.0 + 5.0 * std::sin(2 * std::numbers::pi * seconds / 120.0)
           + 1.0 * std::sin(2 * std::numbers::pi * seconds / 17.0);
}

void Lm75a::convert(std::int64_t micros)
{
    const double celsius = measured(micros);
    const int eighths = std::clamp(static_cast<int>(std::lround(celsius * 8)), -1024, 1023);
    temp_ = static_cast<std::uint16_t>(eighths * 32);

    // OS with the fault queue: a number of conversions in a row on the far side
    // of a limit before the output changes.
    const int needed = kFaultQueue[static_cast<std::size_t>((config_ >> 3) & 3)];
    const bool interrupt = (config_ & 0x02) != 0;
    const bool hot = eighths > limitInEighths(tos_);
    const bool cold = eighths < limitInEighths(thyst_);
    if (interrupt) {
        // One event per crossing: above Tos, then below Thyst, then above Tos ...
        // Each stays asserted until a register is read.
        const bool crossing = waitingForHot_ ? hot : cold;
        faults_ = crossing ? faults_ + 1 : 0;
        if (faults_ >= needed) {
            os_ = true;
            waitingForHot_ = !waitingForHot_;
            faults_ = 0;
        }
    } else {
        const bool crossing = os_ ? cold : hot;
        faults_ = crossing ? faults_ + 1 : 0;
        if (faults_ >= needed) {
            os_ = !os_;
            faults_ = 0;
        }
    }
}

void Lm75a::catchUp()
{
    const std::int64_t now = nowMicros();
    if ((config_ & 0x01) != 0) {
        // Shut down: no conversions, the last reading stays.
        nextConversion_ = std::max(nextConversion_, now + kConversionMicros);
        return;
    }
    // A long silence runs as many conversions as it takes to settle the fault
    // queue, no more.
    if (now - nextConversion_ > 16 * kConversionMicros)
        nextConversion_ = now - 16 * kConversionMicros;
    while (nextConversion_ <= now) {
        convert(nextConversion_);
        nextConversion_ += kConversionMicros;
    }
}

std::uint16_t Lm75a::temp()
{
    catchUp();
    return temp_;
}

bool Lm75a::osActive()
{
    catchUp();
    return os_;
}

void Lm75a::onStart()
{
    catchUp();
    pointerPhase_ = false;
    readPhase_ = false;
}

bool Lm75a::onAddress(std::uint8_t addressByte)
{
    if ((addressByte & 0xFE) != address_)
        return false;
    readPhase_ = (addressByte & 1) != 0;
    pointerPhase_ = !readPhase_;
    byteIndex_ = 0;
    if (readPhase_ && (config_ & 0x02) != 0)
        os_ = false;  // in interrupt mode a read of any register ends the event
    return true;
}

std::uint16_t Lm75a::reg(int r)
{
    switch (r) {
    case 0:
        return temp_;
    case 1:
        return static_cast<std::uint16_t>(config_ << 8 | config_);
    case 2:
        return thyst_;
    default:
        return tos_;
    }
}

bool Lm75a::onWrite(std::uint8_t byte)
{
    if (pointerPhase_) {
        pointerPhase_ = false;
        pointer_ = byte & 0x03;  // only the two low bits choose a register
        byteIndex_ = 0;
        return true;
    }
    const int n = byteIndex_++;
    switch (pointer_) {
    case 1:
        if (n == 0) {
            const bool wasShutDown = (config_ & 0x01) != 0;
            const bool modeChanged = ((config_ ^ byte) & 0x02) != 0;
            config_ = byte;
            if (modeChanged || (!wasShutDown && (byte & 0x01) != 0 && (byte & 0x02) != 0)) {
                os_ = false;  // a new mode, or shut-down in interrupt mode, starts afresh
                waitingForHot_ = true;
                faults_ = 0;
            }
        }
        return true;
    case 2:
    case 3: {
        std::uint16_t& limit = pointer_ == 2 ? thyst_ : tos_;
        if (n == 0)
            limit = static_cast<std::uint16_t>(byte << 8 | (limit & 0x00FF));
        else if (n == 1)
            limit = static_cast<std::uint16_t>((limit & 0xFF00) | (byte & 0x80));
        return true;
    }
    default:
        return true;  // Temp is read only; the bytes are taken and dropped
    }
}

std::uint8_t Lm75a::onRead()
{
    const std::uint16_t value = reg(pointer_);
    const int n = byteIndex_++;
    if (pointer_ == 1)
        return config_;
    // MSB, LSB, MSB, LSB ... for as long as the master reads.
    return static_cast<std::uint8_t>(n % 2 == 0 ? value >> 8 : value & 0xFF);
}

std::string Lm75a::describe() const
{
    return "temperature sensor and thermal watchdog (LM75A)";
}

}  // namespace tw::sim

#include "bus/parport/bit_bang_master.h"

#include <algorithm>

namespace tw::parport {

// Every phase is timed from the moment the write of its edge returned: only then
// is the edge surely on the pin, so a write that reaches the pin late (the thread
// preempted, a slow ioctl) lengthens the phase it begins instead of shortening
// it. The next edge's write is started early by the time a write takes (the
// quickest one seen), so a port access does not add up into a slower clock; and
// never before the phase's standard-mode minimum has passed, wherever inside its
// write an edge lands. SDA changes a quarter period after SCL falls (hold time)
// and is sampled a quarter period after SCL rises.

namespace {

constexpr Nanos kMinSclLow = std::chrono::nanoseconds(4700);      // SCL low
constexpr Nanos kMinSclHigh = std::chrono::nanoseconds(4000);     // SCL high
constexpr Nanos kMinDataSetUp = std::chrono::nanoseconds(250);    // SDA set before SCL rises
constexpr Nanos kMinStartSetUp = std::chrono::nanoseconds(4700);  // SCL high before a repeated START
constexpr Nanos kMinStartHold = std::chrono::nanoseconds(4000);   // START before SCL falls
constexpr Nanos kMinStopSetUp = std::chrono::nanoseconds(4000);   // SCL high before a STOP
constexpr Nanos kMinBusFree = std::chrono::nanoseconds(4700);     // STOP before the next START

}  // namespace

BitBangMaster::BitBangMaster(BusLines& lines, Timebase& time, BusTiming timing)
    : lines_(lines), time_(time), timing_(timing)
{
    setFrequencyKHz(kDefaultFrequencyKHz);
}

void BitBangMaster::setFrequencyKHz(int kHz)
{
    frequencyKHz_ = kHz <= 0 ? kDefaultFrequencyKHz : std::min(kHz, kMaxFrequencyKHz);
    half_ = Nanos(500'000 / frequencyKHz_);
}

Nanos BitBangMaster::driveScl(bool low)
{
    const Nanos begin = time_.now();
    lines_.pullLow(Line::Scl, low);
    const Nanos written = time_.now();
    // Every call changes SCL's output, so each one is a real port write.
    if (!fastestWrite_ || written - begin < *fastestWrite_)
        fastestWrite_ = written - begin;
    return written;
}

Nanos BitBangMaster::phaseEnd(Nanos edge, Nanos minimum) const
{
    return edge + std::max(half_ - fastestWrite_.value_or(Nanos{}), minimum);
}

void BitBangMaster::lowerScl()
{
    sclFell_ = driveScl(true);
}

void BitBangMaster::setSdaWhileSclLow(bool high)
{
    time_.waitUntil(sclFell_ + quarter());
    lines_.pullLow(Line::Sda, !high);
    const Nanos sdaSet = time_.now();
    time_.waitUntil(std::max(phaseEnd(sclFell_, kMinSclLow), sdaSet + kMinDataSetUp));
}

bool BitBangMaster::awaitSclHigh(Nanos releasedAt)
{
    if (lines_.isHigh(Line::Scl)) {
        sclRose_ = releasedAt;
        return true;
    }
    // A slave holds SCL low to stretch the clock; the high phase starts when it
    // lets go. One that never does must not hang the program.
    const Nanos deadline = releasedAt + timing_.stretchTimeout;
    while (time_.now() < deadline) {
        time_.waitUntil(time_.now() + timing_.pollInterval);
        if (lines_.isHigh(Line::Scl)) {
            sclRose_ = time_.now();
            return true;
        }
    }
    return false;
}

bool BitBangMaster::raiseScl()
{
    const Nanos releasedAt = driveScl(false);
    if (awaitSclHigh(releasedAt))
        return true;
    sclStuck_ = true;
    return false;
}

void BitBangMaster::releaseBoth()
{
    lines_.pullLow(Line::Sda, false);
    lines_.pullLow(Line::Scl, false);
}

bool BitBangMaster::clockBit(bool sdaHigh, bool& sampled)
{
    setSdaWhileSclLow(sdaHigh);
    if (!raiseScl())
        return false;
    time_.waitUntil(sclRose_ + quarter());
    sampled = lines_.isHigh(Line::Sda);
    time_.waitUntil(phaseEnd(sclRose_, kMinSclHigh));
    lowerScl();
    return true;
}

StatusCode BitBangMaster::failStart(StatusCode code)
{
    // Letting SDA go while SCL is high doubles as a STOP for whoever saw our START.
    releaseBoth();
    inTransaction_ = false;
    return lines_.faulted() ? Status::AdapterNotFunctioning : code;
}

StatusCode BitBangMaster::sclStuckCode()
{
    return lines_.isHigh(Line::Sda) ? Status::SclStuckLow : Status::SclSdaStuckLow;
}

StatusCode BitBangMaster::start()
{
    if (inTransaction_ && !sclStuck_)
        return repeatedStart();

    lines_.clearFault();
    inTransaction_ = false;
    sclStuck_ = false;
    releaseBoth();
    const Nanos releasedAt = time_.now();
    // Bus free time after the previous STOP.
    time_.waitUntil(phaseEnd(releasedAt, kMinBusFree));
    if (!awaitSclHigh(releasedAt))
        return failStart(sclStuckCode());
    if (!lines_.isHigh(Line::Sda))
        if (const StatusCode code = freeStuckSda(); code != Status::Ok)
            return failStart(code);

    // START: SDA falls while SCL is high. A line that does not follow the master
    // means the adapter's drivers or the port do not work.
    lines_.pullLow(Line::Sda, true);
    const Nanos started = time_.now();
    if (lines_.isHigh(Line::Sda))
        return failStart(Status::AdapterNotFunctioning);
    time_.waitUntil(phaseEnd(started, kMinStartHold));
    lowerScl();
    if (lines_.isHigh(Line::Scl))
        return failStart(Status::AdapterNotFunctioning);
    if (lines_.faulted())
        return failStart(Status::AdapterNotFunctioning);
    inTransaction_ = true;
    return Status::Ok;
}

StatusCode BitBangMaster::freeStuckSda()
{
    // A slave cut off in the middle of a byte still drives its data bit. Up to
    // nine clocks let it finish the byte; in the acknowledge slot it lets go.
    for (int clock = 0; clock < 9 && !lines_.isHigh(Line::Sda); ++clock) {
        lowerScl();
        time_.waitUntil(phaseEnd(sclFell_, kMinSclLow));
        if (!raiseScl())
            return sclStuckCode();
        time_.waitUntil(phaseEnd(sclRose_, kMinSclHigh));
    }
    if (!lines_.isHigh(Line::Sda))
        return Status::SdaStuckLow;
    // START then STOP without another clock edge, so no slave gets the chance to
    // drive its next bit: every slave is back to idle.
    lines_.pullLow(Line::Sda, true);
    time_.waitUntil(phaseEnd(time_.now(), kMinStopSetUp));
    lines_.pullLow(Line::Sda, false);
    time_.waitUntil(phaseEnd(time_.now(), kMinBusFree));
    return lines_.isHigh(Line::Sda) ? Status::Ok : Status::SdaStuckLow;
}

StatusCode BitBangMaster::repeatedStart()
{
    // SCL is low after the last acknowledge: SDA goes high first, then SCL, and
    // SDA falls while SCL is high.
    setSdaWhileSclLow(true);
    if (!raiseScl())
        return sclStuckCode();
    if (!lines_.isHigh(Line::Sda))
        return Status::SdaStuckLow;  // a slave still drives a data bit
    time_.waitUntil(phaseEnd(sclRose_, kMinStartSetUp));
    lines_.pullLow(Line::Sda, true);
    time_.waitUntil(phaseEnd(time_.now(), kMinStartHold));
    lowerScl();
    return lines_.faulted() ? Status::AdapterNotFunctioning : Status::Ok;
}

void BitBangMaster::stop()
{
    if (inTransaction_ && !sclStuck_) {
        setSdaWhileSclLow(false);
        if (raiseScl()) {
            time_.waitUntil(phaseEnd(sclRose_, kMinStopSetUp));
            lines_.pullLow(Line::Sda, false);  // STOP: SDA rises while SCL is high
        }
    }
    releaseBoth();
    inTransaction_ = false;
    sclStuck_ = false;
}

std::uint8_t BitBangMaster::putByte(std::uint8_t byte)
{
    if (!inTransaction_ || sclStuck_)
        return Nack;
    bool sda = true;
    for (int bit = 7; bit >= 0; --bit)
        if (!clockBit(((byte >> bit) & 1) != 0, sda))
            return Nack;
    // The ninth clock with SDA released: the slave pulls it low to acknowledge.
    if (!clockBit(true, sda))
        return Nack;
    return sda ? Nack : Ack;
}

std::uint8_t BitBangMaster::getByte(bool ack)
{
    if (!inTransaction_ || sclStuck_)
        return 0xFF;
    std::uint8_t value = 0;
    bool sda = true;
    for (int bit = 0; bit < 8; ++bit) {
        if (!clockBit(true, sda))
            return 0xFF;
        value = static_cast<std::uint8_t>((value << 1) | (sda ? 1 : 0));
    }
    // The master's acknowledge: SDA low for ACK, released for NACK.
    (void)clockBit(!ack, sda);
    return value;
}

}  // namespace tw::parport

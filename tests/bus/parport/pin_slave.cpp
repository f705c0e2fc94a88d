/*
 * Plays the slave side of I²C on the pin-level bus, turning the level changes PinBus reports into
 * calls on a byte-level chip model. onLines sorts each change into START, STOP, a rising clock or
 * a falling clock. A state machine then shifts bits in on rising edges, and on falling edges
 * drives SDA for acknowledges and for data bits, MSB first. The constructor registers a driver but
 * does not attach the slave, so it hears nothing until attach is called on the bus.
 */
#include "pin_slave.h"

namespace tw::parport::test {

PinSlave::PinSlave(PinBus& bus, std::unique_ptr<sim::SimChip> chip)
    : bus_(bus), driver_(bus.addDriver()), chip_(std::move(chip)), seen_(bus.levels())
{
}

void PinSlave::onLines(LineLevels levels, Nanos now)
{
    const LineLevels before = seen_;
    seen_ = levels;
    if (before.scl && levels.scl && before.sda != levels.sda) {
        // SDA moving while SCL is high is never data: it is a START or a STOP.
        if (levels.sda)
            onStop();
        else
            onStart();
    } else if (!before.scl && levels.scl) {
        onRisingClock(levels.sda);
    } else if (before.scl && !levels.scl) {
        onFallingClock(now);
    }
}

void PinSlave::onTime(Nanos now)
{
    // Ends a clock stretch once simulated time reaches releaseAt_. Releasing SCL makes the bus
    // settle and report the rising edge to every device.
    if (holdingScl_ && now >= releaseAt_) {
        holdingScl_ = false;
        bus_.pull(driver_, Line::Scl, false);
    }
}

void PinSlave::onStart()
{
    chip_->onStart();
    // Releases SDA in case a bit or acknowledge was still being driven. A START always begins with
    // the address byte.
    driveSda(false);
    state_ = State::Receive;
    addressPhase_ = true;
    bits_ = 0;
}

void PinSlave::onStop()
{
    chip_->onStop();
    driveSda(false);
    state_ = State::Idle;
}

void PinSlave::onRisingClock(bool sda)
{
    if (state_ == State::Receive) {
        shift_ = static_cast<std::uint8_t>((shift_ << 1) | (sda ? 1 : 0));
        ++bits_;
    } else if (state_ == State::AwaitMasterAck) {
        masterAck_ = !sda;
    }
}

void PinSlave::onFallingClock(Nanos now)
{
    switch (state_) {
    case State::Receive:
        if (bits_ == 8)
            byteReceived();
        break;
    case State::SendAck:
        driveSda(false);
        // SendAck ends at the falling edge of the ninth clock. SDA is let go, and SCL is held low
        // from here if a stretch is set.
        if (stretch_ > Nanos::zero()) {
            holdingScl_ = true;
            releaseAt_ = now + stretch_;
            bus_.pull(driver_, Line::Scl, true);
        }
        if (reading_) {
            loadByte();
        } else {
            state_ = State::Receive;
            bits_ = 0;
        }
        break;
    case State::Transmit:
        if (++bits_ == 8) {
            driveSda(false);
            state_ = State::AwaitMasterAck;
        } else {
            // Bits go out MSB first. For 0x5A, loadByte pulled SDA low for bit 7 (a 0); at the
            // first falling edge bits_ is 1, so SDA is released for bit 6 (a 1).
            driveSda(((shift_ >> (7 - bits_)) & 1) == 0);
        }
        break;
    case State::AwaitMasterAck:
        chip_->onMasterAck(masterAck_);
        if (masterAck_)
            loadByte();
        else
            state_ = State::Idle;
        break;
    case State::Idle:
        break;
    }
}

void PinSlave::byteReceived()
{
    bool ack = false;
    if (addressPhase_) {
        addressPhase_ = false;
        ack = chip_->onAddress(shift_);
        // The address LSB, the R/W bit, decides whether the acknowledge is followed by sending
        // bytes or by receiving them.
        reading_ = (shift_ & 1) != 0;
    } else {
        ack = chip_->onWrite(shift_);
    }
    if (!ack) {
        state_ = State::Idle;  // not for us, or refused: quiet until the next START
        return;
    }
    driveSda(true);
    state_ = State::SendAck;
}

void PinSlave::loadByte()
{
    shift_ = chip_->onRead();
    bits_ = 0;
    state_ = State::Transmit;
    driveSda((shift_ & 0x80) == 0);
}

}  // namespace tw::parport::test

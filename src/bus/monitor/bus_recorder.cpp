/*
 * Records bus traffic while passing it to a wrapped adapter. BusRecorder forwards each operation,
 * appends the resulting event to the open transaction and files that transaction into a
 * TransactionLog when a STOP arrives. Whole-message transfers are rebuilt into the same events
 * through messageEvents. RecordedTransaction keeps each event packed in two bytes, and the log
 * keeps only the newest transactions, up to its capacity.
 */
#include "bus/monitor/bus_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace tw {

BusEvent RecordedTransaction::event(std::size_t i) const
{
    // Event i takes two bytes: the kind in the low three bits of the first, with kAckBit; the
    // second holds the code for a START and the byte for anything else.
    const std::uint8_t head = packed[2 * i];
    const std::uint8_t body = packed[2 * i + 1];
    BusEvent e{static_cast<BusEvent::Kind>(head & 0x07)};
    e.ack = (head & kAckBit) != 0;
    if (e.kind == BusEvent::Kind::Start || e.kind == BusEvent::Kind::RepeatedStart)
        e.code = body;
    else
        e.value = body;
    return e;
}

std::vector<BusEvent> RecordedTransaction::events() const
{
    std::vector<BusEvent> all;
    all.reserve(eventCount());
    for (std::size_t i = 0; i < eventCount(); ++i)
        all.push_back(event(i));
    return all;
}

// Looks at the event after the first START that succeeded; address() reads that same event without
// checking its kind, so this tells whether it really is a written address byte.
bool RecordedTransaction::hasAddress() const
{
    for (std::size_t i = 0; i + 1 < eventCount(); ++i) {
        const BusEvent e = event(i);
        if ((e.kind == BusEvent::Kind::Start || e.kind == BusEvent::Kind::RepeatedStart) && e.code == 0)
            return event(i + 1).kind == BusEvent::Kind::Write;
    }
    return false;
}

std::uint8_t RecordedTransaction::address() const
{
    for (std::size_t i = 0; i + 1 < eventCount(); ++i) {
        const BusEvent e = event(i);
        if ((e.kind == BusEvent::Kind::Start || e.kind == BusEvent::Kind::RepeatedStart) && e.code == 0)
            return event(i + 1).value;
    }
    return 0;
}

std::string RecordedTransaction::transcript() const
{
    std::string text;
    // A guess of three characters per event, as in "A0 ".
    text.reserve(eventCount() * 3);
    for (std::size_t i = 0; i < eventCount(); ++i) {
        if (i != 0)
            text += ' ';
        appendEventText(text, event(i));
    }
    return text;
}

void TransactionLog::append(RecordedTransaction transaction)
{
    // With capacity 0 nothing is kept or counted.
    if (capacity_ == 0)
        return;
    // The oldest transaction is dropped when the log is full; total_ still counts it, so total_
    // minus the kept size is the number dropped.
    if (kept_.size() == capacity_)
        kept_.pop_front();
    kept_.push_back(std::move(transaction));
    ++total_;
}

void TransactionLog::clear()
{
    // What was kept is gone; the count goes on, so a viewer can tell.
    kept_.clear();
    ++clears_;
}

std::uint16_t TransactionLog::adapterIndex(const std::string& name)
{
    // Names are kept once each and stored in transactions as a 16-bit index.
    for (std::size_t i = 0; i < adapterNames_.size(); ++i)
        if (adapterNames_[i] == name)
            return static_cast<std::uint16_t>(i);
    adapterNames_.push_back(name);
    return static_cast<std::uint16_t>(adapterNames_.size() - 1);
}

BusRecorder::BusRecorder(I2CAdapter& inner, std::size_t capacity) : inner_(inner), log_(capacity)
{
    clock_ = [] {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The recorder reports the same port and clock as the adapter it wraps.
    setPortBase(inner.PortBase());
    setFrequencyKHz(inner.FrequencyKHz());
}

void BusRecorder::note(const BusEvent& event)
{
    // While paused, events are neither recorded nor opened or closed as transactions.
    if (paused_)
        return;
    if (!open_) {
        // A transaction begins with its START; bytes or a STOP without one still
        // make a transaction of their own, so nothing on the bus goes unseen.
        current_ = RecordedTransaction{};
        current_.packed.reserve(32);
        current_.startUs = clock_();
        current_.adapter = log_.adapterIndex(adapterName_ ? adapterName_() : std::string());
        open_ = true;
    }
    current_.append(event);
    if (event.kind == BusEvent::Kind::Stop) {
        const std::int64_t took = clock_() - current_.startUs;
        // A clock that went back gives 0; a time too long for 32 bits is capped.
        current_.durationUs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(took, 0, UINT32_MAX));
        log_.append(std::move(current_));
        current_ = RecordedTransaction{};
        open_ = false;
    }
}

void BusRecorder::fail(StatusCode code)
{
    // Only the first failure of a transaction is kept.
    if (!paused_ && current_.status == 0)
        current_.status = code;
}

StatusCode BusRecorder::I2CStart()
{
    // A START while a transaction is open is a repeated START.
    const bool repeated = open_;
    const StatusCode code = inner_.I2CStart();
    note({repeated ? BusEvent::Kind::RepeatedStart : BusEvent::Kind::Start, 0, true, code});
    if (code != 0)
        fail(code);
    // Marks the next written byte as the address byte, so a refusal there is AddressNack instead
    // of DataNack; every other operation clears the mark.
    afterStart_ = true;
    return code;
}

void BusRecorder::I2CStop()
{
    inner_.I2CStop();
    note({BusEvent::Kind::Stop});
    afterStart_ = false;
}

std::uint8_t BusRecorder::I2CPutByte(std::uint8_t byte)
{
    const std::uint8_t result = inner_.I2CPutByte(byte);
    noteByte(BusEvent::Kind::Write, byte, result == Ack);
    if (result != Ack)
        fail(afterStart_ ? Status::AddressNack : Status::DataNack);
    afterStart_ = false;
    return result;
}

std::uint8_t BusRecorder::I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus)
{
    const std::uint8_t value = inner_.I2CGetByte(last, ackStatus);
    noteByte(BusEvent::Kind::Read, value, last == 0);
    if (ackStatus != (last ? Nack : Ack))
        fail(Status::ReadAckCorrupted);
    afterStart_ = false;
    return value;
}

TransferResult BusRecorder::transfer(std::span<I2CMessage> messages, TxOptions options)
{
    if (!inner_.movesMessages())
        return playMessages(*this, messages, options);  // each byte passes I2CPutByte and friends
    const TransferResult result = inner_.transfer(messages, options);
    for (const BusEvent& event : messageEvents(messages, result)) {
        if (event.kind == BusEvent::Kind::Stop && result.code != Status::Ok)
            fail(result.code);  // before the STOP files the transaction away
        note(event);
    }
    afterStart_ = false;
    return result;
}

}  // namespace tw

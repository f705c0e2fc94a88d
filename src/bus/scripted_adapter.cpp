/*
 * Sits in front of an optional backing adapter. Each byte-level call goes to the backing adapter
 * when there is one, then gets the scripted overrides keyed by per-kind counters. Each call is
 * written down as one event through the bus monitor's eventText. Counters, script and the
 * in-transaction flag last until reset(), so an override for index n hits only the nth event of
 * its kind since then. transfer() either plays messages back through these same byte calls, or
 * records what a message-moving backing adapter returned.
 */
#include "bus/scripted_adapter.h"

#include <algorithm>

#include "bus/monitor/bus_event.h"

namespace tw {

ScriptedAdapter::ScriptedAdapter(I2CAdapter* backing) : backing_(backing) {}

void ScriptedAdapter::answerRead(int n, std::uint8_t value, std::optional<std::uint8_t> ackStatus)
{
    // The map holds one answer per index; answering the same n again replaces the earlier one.
    readAnswers_[n] = {value, ackStatus};
}

void ScriptedAdapter::queueReads(const std::vector<std::uint8_t>& values)
{
    readQueue_.insert(readQueue_.end(), values.begin(), values.end());
}

std::string ScriptedAdapter::transcript() const
{
    std::string text;
    for (const auto& event : events_) {
        if (!text.empty())
            text += ' ';
        text += event;
    }
    return text;
}

void ScriptedAdapter::reset()
{
    events_.clear();
    // Only reset() zeroes the counters; clearTranscript() leaves them, so indices keep counting
    // across it.
    starts_ = puts_ = gets_ = transfers_ = 0;
    startFailures_.clear();
    refusals_.clear();
    readAnswers_.clear();
    readQueue_.clear();
    nobodyAnswers_ = false;
    inTransaction_ = false;
}

void ScriptedAdapter::record(std::string event)
{
    events_.push_back(event);
    if (onEvent)
        onEvent(event);
}

StatusCode ScriptedAdapter::OpenPortDriver()
{
    return backing_ ? backing_->OpenPortDriver() : driverStatus_;
}

bool ScriptedAdapter::DetectAdapter(std::uint16_t portBase)
{
    if (backing_)
        return backing_->DetectAdapter(portBase);
    // Port 0 never counts as detected, even when it is in the list.
    return portBase != 0 && std::find(detectedPorts_.begin(), detectedPorts_.end(), portBase) != detectedPorts_.end();
}

bool ScriptedAdapter::AdapterPresent()
{
    return backing_ ? backing_->AdapterPresent() : present_;
}

StatusCode ScriptedAdapter::I2CStart()
{
    // The index is used up before any override, so a START that is made to fail still counts.
    const int n = starts_++;
    StatusCode code = backing_ ? backing_->I2CStart() : Status::Ok;
    // A scripted failure replaces the backing adapter's code, but the backing START has already
    // been issued.
    if (auto it = startFailures_.find(n); it != startFailures_.end())
        code = it->second;
    // A START while a transaction is open is written as a repeated START. Only I2CStop, a
    // message-level transfer through the backing adapter or reset() clears the flag.
    const BusEvent start{inTransaction_ ? BusEvent::Kind::RepeatedStart : BusEvent::Kind::Start, 0, true, code};
    inTransaction_ = true;
    afterStart_ = true;
    record(eventText(start));
    return code;
}

void ScriptedAdapter::I2CStop()
{
    if (backing_)
        backing_->I2CStop();
    inTransaction_ = false;
    record(eventText({BusEvent::Kind::Stop}));
}

std::uint8_t ScriptedAdapter::I2CPutByte(std::uint8_t byte)
{
    const int n = puts_++;
    std::uint8_t result = backing_ ? backing_->I2CPutByte(byte) : Ack;
    // afterStart_ marks the address byte. With nobodyAnswers on, a refusal scripted for that index
    // still wins: answerPut(0, Ack) makes byte 0 acknowledged.
    if (nobodyAnswers_ && afterStart_)
        result = Nack;
    if (auto it = refusals_.find(n); it != refusals_.end())
        result = it->second;
    afterStart_ = false;
    record(eventText({BusEvent::Kind::Write, byte, result == Ack}));
    return result;
}

std::uint8_t ScriptedAdapter::I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus)
{
    const int n = gets_++;
    std::uint8_t value = 0xFF;
    // The default status is Nack for the last byte and Ack otherwise. With no backing adapter and
    // an empty queue, the value stays 0xFF.
    ackStatus = last ? Nack : Ack;
    if (backing_) {
        value = backing_->I2CGetByte(last, ackStatus);
    } else if (!readQueue_.empty()) {
        value = readQueue_.front();
        readQueue_.erase(readQueue_.begin());
    }
    // A scripted answer replaces the queued value, but the queue has already given up its front
    // byte for this read.
    if (auto it = readAnswers_.find(n); it != readAnswers_.end()) {
        value = it->second.value;
        if (it->second.status)
            ackStatus = *it->second.status;
    }
    afterStart_ = false;
    // The acknowledge flag written down is the master's: last == 0 means the master acknowledged.
    record(eventText({BusEvent::Kind::Read, value, last == 0}));
    return value;
}

bool ScriptedAdapter::movesMessages() const
{
    return movesMessages_ || (backing_ && backing_->movesMessages());
}

TransferResult ScriptedAdapter::transfer(std::span<I2CMessage> messages, TxOptions options)
{
    ++transfers_;
    // Passing *this sends the messages through this adapter's own byte calls, so counters, script
    // and transcript all apply.
    if (!backing_ || !backing_->movesMessages())
        return playMessages(*this, messages, options);
    const TransferResult result = backing_->transfer(messages, options);
    for (const BusEvent& event : messageEvents(messages, result))
        record(eventText(event));
    // The backing adapter ran the whole transaction, so nothing is left open here.
    inTransaction_ = false;
    return result;
}

void ScriptedAdapter::SetTriggerOut(std::uint8_t level)
{
    if (backing_)
        backing_->SetTriggerOut(level);
    record(level ? "TH" : "TL");
}

void ScriptedAdapter::PulseTriggerLow()
{
    if (backing_)
        backing_->PulseTriggerLow();
    record("PL");
}

void ScriptedAdapter::PulseTriggerHigh()
{
    if (backing_)
        backing_->PulseTriggerHigh();
    record("PH");
}

std::uint8_t ScriptedAdapter::GetTriggerIn()
{
    const std::uint8_t state = backing_ ? backing_->GetTriggerIn() : triggerIn_;
    record("TI");
    return state;
}

std::array<std::uint16_t, 3> ScriptedAdapter::LptBase() const
{
    return backing_ ? backing_->LptBase() : lptBase_;
}

void ScriptedAdapter::portChanged()
{
    // Without a backing adapter, a port or frequency change needs nothing more here.
    if (backing_)
        backing_->setPortBase(PortBase());
}

void ScriptedAdapter::frequencyChanged()
{
    if (backing_)
        backing_->setFrequencyKHz(FrequencyKHz());
}

}  // namespace tw

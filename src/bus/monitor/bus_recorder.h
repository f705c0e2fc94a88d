#pragma once
// The bus monitor's recording layer: an adapter that stands in front of the one
// in use, passes every operation on unchanged and writes each transaction,
// START to STOP, into a bounded history. Recording costs a few bytes an event;
// the texts are made only when someone looks.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"
#include "bus/monitor/bus_event.h"

namespace tw {

struct RecordedTransaction {
    std::int64_t startUs = 0;      // wall clock at the START, microseconds since 1970
    std::uint32_t durationUs = 0;  // START to STOP
    std::uint16_t adapter = 0;     // index into TransactionLog::adapterNames()
    StatusCode status = 0;         // the first failure: a START's code, 1 address or 2 data refused, 3 read ACK
    std::vector<std::uint8_t> packed;  // two bytes an event

    [[nodiscard]] std::size_t eventCount() const { return packed.size() / 2; }
    [[nodiscard]] BusEvent event(std::size_t i) const;
    [[nodiscard]] std::vector<BusEvent> events() const;
    // The first byte written after the first START that was issued, if any.
    [[nodiscard]] bool hasAddress() const;
    [[nodiscard]] std::uint8_t address() const;
    // "S A0 00 Sr A1 [3C] P"
    [[nodiscard]] std::string transcript() const;
    // First byte: the kind in the low three bits, the acknowledge in bit 3.
    // Second byte: the value written or read, or the START's code.
    static constexpr std::uint8_t kAckBit = 0x08;
    void append(const BusEvent& e)
    {
        const bool start = e.kind == BusEvent::Kind::Start || e.kind == BusEvent::Kind::RepeatedStart;
        packed.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.kind) | (e.ack ? kAckBit : 0)));
        packed.push_back(start ? e.code : e.value);
    }
};

class TransactionLog {
public:
    explicit TransactionLog(std::size_t capacity = 100000) : capacity_(capacity) {}

    // Keeps the newest transactions: the oldest goes when the history is full.
    void append(RecordedTransaction transaction);
    void clear();
    [[nodiscard]] std::size_t size() const { return kept_.size(); }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    [[nodiscard]] const RecordedTransaction& at(std::size_t i) const { return kept_.at(i); }
    // Counted over the whole run: the number of the oldest kept transaction is
    // total() - size(); so a viewer sees what came and what went since it looked.
    [[nodiscard]] std::uint64_t total() const { return total_; }
    [[nodiscard]] std::uint64_t cleared() const { return clears_; }

    [[nodiscard]] std::uint16_t adapterIndex(const std::string& name);
    [[nodiscard]] const std::vector<std::string>& adapterNames() const { return adapterNames_; }

private:
    std::size_t capacity_;
    std::deque<RecordedTransaction> kept_;
    std::uint64_t total_ = 0;
    std::uint64_t clears_ = 0;
    std::vector<std::string> adapterNames_;
};

class BusRecorder : public I2CAdapter {
public:
    using Clock = std::function<std::int64_t()>;  // microseconds

    explicit BusRecorder(I2CAdapter& inner, std::size_t capacity = 100000);

    [[nodiscard]] I2CAdapter& inner() const { return inner_; }
    [[nodiscard]] TransactionLog& log() { return log_; }
    [[nodiscard]] const TransactionLog& log() const { return log_; }
    // Wall-clock microseconds; the system clock unless a test sets one.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The adapter's name written with each transaction ("Simulated bus").
    void setAdapterName(std::function<std::string()> name) { adapterName_ = std::move(name); }
    // While paused the bus works as ever and nothing is written down.
    void setPaused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool paused() const { return paused_; }

    StatusCode OpenPortDriver() override { return inner_.OpenPortDriver(); }
    std::string lastErrorDetail() const override { return inner_.lastErrorDetail(); }
    bool DetectAdapter(std::uint16_t portBase) override { return inner_.DetectAdapter(portBase); }
    bool AdapterPresent() override { return inner_.AdapterPresent(); }
    StatusCode I2CStart() override;
    void I2CStop() override;
    std::uint8_t I2CPutByte(std::uint8_t byte) override;
    std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) override;
    bool movesMessages() const override { return inner_.movesMessages(); }
    // Writes the messages down as the same events the byte-level path makes.
    TransferResult transfer(std::span<I2CMessage> messages, TxOptions options) override;
    void SetTriggerOut(std::uint8_t level) override { inner_.SetTriggerOut(level); }
    void PulseTriggerLow() override { inner_.PulseTriggerLow(); }
    void PulseTriggerHigh() override { inner_.PulseTriggerHigh(); }
    std::uint8_t GetTriggerIn() override { return inner_.GetTriggerIn(); }
    std::array<std::uint16_t, 3> LptBase() const override { return inner_.LptBase(); }
    std::string fixedClockNote() const override { return inner_.fixedClockNote(); }
    std::string deviceName() const override { return inner_.deviceName(); }

protected:
    void portChanged() override { inner_.setPortBase(PortBase()); }
    void frequencyChanged() override { inner_.setFrequencyKHz(FrequencyKHz()); }

private:
    void note(const BusEvent& event);
    // A byte written or read inside a transaction: the common case, kept short.
    void noteByte(BusEvent::Kind kind, std::uint8_t value, bool ack)
    {
        if (paused_ || !open_) {
            note({kind, value, ack});
            return;
        }
        current_.append({kind, value, ack});
    }
    void fail(StatusCode code);

    I2CAdapter& inner_;
    TransactionLog log_;
    Clock clock_;
    std::function<std::string()> adapterName_;
    bool paused_ = false;
    bool open_ = false;       // a START came and its STOP has not
    bool afterStart_ = false;  // the next byte written is an address
    RecordedTransaction current_;
};

}  // namespace tw

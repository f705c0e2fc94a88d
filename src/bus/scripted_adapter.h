#pragma once
// An adapter for tests. It writes down every bus event as text, for example
// "S A0 00 Sr A1 [3C] P", and can be told to fail a START, refuse a byte or hand
// back any byte with any acknowledge status. Without a backing adapter every byte
// is acknowledged and reads come from a queue (0xFF when it is empty); with one,
// the events go on to it (a simulated bus, say) and the script only overrides.
//
// Transcript notation: the bus monitor's (bus/monitor/bus_event.h), and
//   TL TH PL PH TI   trigger operations
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"

namespace tw {

class ScriptedAdapter : public I2CAdapter {
public:
    explicit ScriptedAdapter(I2CAdapter* backing = nullptr);

    // n counts from 0 over the events of that kind since the last reset();
    // STARTs and repeated STARTs count together.
    void failStart(int n, StatusCode code) { startFailures_[n] = code; }
    void refuseByte(int n) { refusals_[n] = Nack; }
    void answerPut(int n, std::uint8_t result) { refusals_[n] = result; }
    void answerRead(int n, std::uint8_t value, std::optional<std::uint8_t> ackStatus = std::nullopt);
    void queueReads(const std::vector<std::uint8_t>& values);
    // Refuses every address byte (a bus where nobody answers).
    void setNobodyAnswers(bool on) { nobodyAnswers_ = on; }

    void setAdapterPresent(bool present) { present_ = present; }
    void setDetectedPorts(std::vector<std::uint16_t> ports) { detectedPorts_ = std::move(ports); }
    void setLptBase(std::array<std::uint16_t, 3> bases) { lptBase_ = bases; }
    void setDriverStatus(StatusCode code) { driverStatus_ = code; }
    void setTriggerIn(std::uint8_t state) { triggerIn_ = state; }
    // Claims the message-level capability, so callers hand it whole transactions;
    // they are played through the byte-level operations, script and all, and
    // give the transcript the byte-level path would. With a backing adapter
    // that moves messages itself the capability is on anyway: the messages go
    // to it whole and its result is written down (the script does not apply).
    void setMovesMessages(bool on) { movesMessages_ = on; }
    // The note of an adapter whose clock the kernel sets (a backing adapter's own wins).
    void setFixedClockNote(std::string note) { fixedClockNote_ = std::move(note); }
    std::string fixedClockNote() const override { return backing_ ? backing_->fixedClockNote() : fixedClockNote_; }
    // A backing adapter's device, as the frame sees it.
    std::string deviceName() const override { return backing_ ? backing_->deviceName() : std::string(); }
    // How many whole transactions came through transfer().
    [[nodiscard]] int transfers() const { return transfers_; }

    [[nodiscard]] std::string transcript() const;
    [[nodiscard]] const std::vector<std::string>& events() const { return events_; }
    // Forgets the transcript, the counters and the script.
    void reset();
    void clearTranscript() { events_.clear(); }

    // Called after each event is written down, with the event's text; a test can
    // click a button from here to see what a running transaction does with it.
    std::function<void(const std::string&)> onEvent;

    StatusCode OpenPortDriver() override;
    bool DetectAdapter(std::uint16_t portBase) override;
    bool AdapterPresent() override;
    StatusCode I2CStart() override;
    void I2CStop() override;
    std::uint8_t I2CPutByte(std::uint8_t byte) override;
    std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) override;
    bool movesMessages() const override;
    TransferResult transfer(std::span<I2CMessage> messages, TxOptions options) override;
    void SetTriggerOut(std::uint8_t level) override;
    void PulseTriggerLow() override;
    void PulseTriggerHigh() override;
    std::uint8_t GetTriggerIn() override;
    std::array<std::uint16_t, 3> LptBase() const override;

protected:
    void portChanged() override;
    void frequencyChanged() override;

private:
    void record(std::string event);

    I2CAdapter* backing_;
    std::string fixedClockNote_;
    std::vector<std::string> events_;
    bool inTransaction_ = false;
    bool afterStart_ = false;
    int starts_ = 0, puts_ = 0, gets_ = 0;
    std::map<int, StatusCode> startFailures_;
    std::map<int, std::uint8_t> refusals_;
    struct ReadAnswer {
        std::uint8_t value;
        std::optional<std::uint8_t> status;
    };
    std::map<int, ReadAnswer> readAnswers_;
    std::vector<std::uint8_t> readQueue_;
    bool nobodyAnswers_ = false;
    bool present_ = true;
    std::vector<std::uint16_t> detectedPorts_{0x378};
    std::array<std::uint16_t, 3> lptBase_{0x378, 0x278, 0};
    StatusCode driverStatus_ = Status::Ok;
    std::uint8_t triggerIn_ = 0;
    bool movesMessages_ = false;
    int transfers_ = 0;
};

}  // namespace tw

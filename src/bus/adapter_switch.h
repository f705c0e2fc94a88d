#pragma once
// The adapter the program talks to, chosen at run time: the simulated bus or a
// real adapter. Windows keep this one object; switching changes what it drives.
#include <memory>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"

namespace tw {

class AdapterSwitch : public I2CAdapter {
public:
    // The first adapter added is the one in use until select() picks another.
    void add(std::string name, std::string caption, I2CAdapter* adapter);
    // False, and nothing changes, for a name not added.
    bool select(const std::string& name);
    [[nodiscard]] const std::string& current() const { return entries_.at(current_).name; }
    [[nodiscard]] const std::string& currentCaption() const { return entries_.at(current_).caption; }
    [[nodiscard]] I2CAdapter& active() const { return *entries_.at(current_).adapter; }
    struct Entry {
        std::string name;
        std::string caption;
        I2CAdapter* adapter;
    };
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

    StatusCode OpenPortDriver() override { return active().OpenPortDriver(); }
    std::string lastErrorDetail() const override { return active().lastErrorDetail(); }
    bool DetectAdapter(std::uint16_t portBase) override { return active().DetectAdapter(portBase); }
    bool AdapterPresent() override { return active().AdapterPresent(); }
    StatusCode I2CStart() override { return active().I2CStart(); }
    void I2CStop() override { active().I2CStop(); }
    std::uint8_t I2CPutByte(std::uint8_t byte) override { return active().I2CPutByte(byte); }
    std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) override
    {
        return active().I2CGetByte(last, ackStatus);
    }
    bool movesMessages() const override { return active().movesMessages(); }
    TransferResult transfer(std::span<I2CMessage> messages, TxOptions options) override
    {
        return active().transfer(messages, options);
    }
    void SetTriggerOut(std::uint8_t level) override { active().SetTriggerOut(level); }
    void PulseTriggerLow() override { active().PulseTriggerLow(); }
    void PulseTriggerHigh() override { active().PulseTriggerHigh(); }
    std::uint8_t GetTriggerIn() override { return active().GetTriggerIn(); }
    std::array<std::uint16_t, 3> LptBase() const override { return active().LptBase(); }
    std::string fixedClockNote() const override { return active().fixedClockNote(); }
    std::string deviceName() const override { return active().deviceName(); }

protected:
    void portChanged() override { active().setPortBase(PortBase()); }
    void frequencyChanged() override { active().setFrequencyKHz(FrequencyKHz()); }

private:
    std::vector<Entry> entries_;
    std::size_t current_ = 0;
};

}  // namespace tw

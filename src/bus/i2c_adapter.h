#pragma once
// The bus master. Every window talks to the I²C bus only through these operations;
// a transaction is I2CStart, the slave address, more bytes, perhaps a repeated
// I2CStart, and always I2CStop. The adapter keeps no transaction state for callers.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bus/i2c_message.h"
#include "bus/status_code.h"

namespace tw {

class I2CAdapter {
public:
    virtual ~I2CAdapter() = default;

    // Prepares the port driver; 0 when ready, else a code the frame reports.
    [[nodiscard]] virtual StatusCode OpenPortDriver() = 0;
    // Why the last OpenPortDriver failed, in words the frame adds to the code's
    // text (which port, what holds it, the fix); empty when it has nothing to add.
    [[nodiscard]] virtual std::string lastErrorDetail() const { return {}; }
    // True when the adapter answers at the given port base address.
    [[nodiscard]] virtual bool DetectAdapter(std::uint16_t portBase) = 0;
    // True when an adapter is there at all; tells a stuck line from a missing adapter.
    [[nodiscard]] virtual bool AdapterPresent() = 0;

    // START, or a repeated START when called again before I2CStop. 0 when issued.
    [[nodiscard]] virtual StatusCode I2CStart() = 0;
    virtual void I2CStop() = 0;
    // 0x00 when the byte was acknowledged, 0x80 when it was not.
    [[nodiscard]] virtual std::uint8_t I2CPutByte(std::uint8_t byte) = 0;
    // Reads one byte. last = 1: the master does not acknowledge it and ackStatus
    // becomes 0x80; last = 0: the master acknowledges and ackStatus becomes 0x00.
    [[nodiscard]] virtual std::uint8_t I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus) = 0;

    // True when the adapter moves whole messages itself (the kernel's I2C_RDWR);
    // callers that know their byte counts before the START then hand it the
    // whole transaction through transfer(). Adapters that say so may refuse the
    // byte-level operations above.
    [[nodiscard]] virtual bool movesMessages() const { return false; }
    // One whole transaction, START to STOP; reads fill their messages' bytes.
    // Byte-level adapters play it byte by byte.
    [[nodiscard]] virtual TransferResult transfer(std::span<I2CMessage> messages, TxOptions options)
    {
        return playMessages(*this, messages, options);
    }

    virtual void SetTriggerOut(std::uint8_t level) = 0;  // 0 low, 1 high
    virtual void PulseTriggerLow() = 0;
    virtual void PulseTriggerHigh() = 0;
    [[nodiscard]] virtual std::uint8_t GetTriggerIn() = 0;  // 0 = high, 1 = low

    // Why the clock cannot be set from here (the kernel sets it), or empty when
    // setFrequencyKHz() changes it.
    [[nodiscard]] virtual std::string fixedClockNote() const { return {}; }

    // The device the adapter drives instead of a parallel port ("i2c-1"), or
    // empty for an adapter that works on the port chosen on the Options menu.
    [[nodiscard]] virtual std::string deviceName() const { return {}; }

    // Base addresses of LPT1..LPT3; 0 means the port is absent.
    [[nodiscard]] virtual std::array<std::uint16_t, 3> LptBase() const = 0;

    // The port the adapter works on and its clock, chosen on the Options menu.
    void setPortBase(std::uint16_t base) { portBase_ = base; portChanged(); }
    [[nodiscard]] std::uint16_t PortBase() const { return portBase_; }
    void setFrequencyKHz(int kHz) { frequencyKHz_ = kHz; frequencyChanged(); }
    [[nodiscard]] int FrequencyKHz() const { return frequencyKHz_; }

protected:
    virtual void portChanged() {}
    virtual void frequencyChanged() {}

private:
    std::uint16_t portBase_ = 0;
    int frequencyKHz_ = 0;
};

}  // namespace tw

#pragma once
// An I²C master the Linux kernel drives (a USB bridge, a board's own bus, a
// PC's SMBus) reached through /dev/i2c-N. The kernel moves whole messages
// (I2C_RDWR), so every transaction comes here whole through transfer(); the
// byte-level operations are refused with NotAsMessages, since the kernel cannot
// answer a byte before the STOP. The kernel sets the bus clock.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"
#include "bus/i2cdev/kernel_i2c.h"

namespace tw::i2cdev {

struct BusInfo {
    int number = 0;                      // N of /dev/i2c-N
    std::string name;                    // the kernel's name of the adapter
    std::optional<unsigned long> funcs;  // I2C_FUNCS, when the device could be opened
};

// The buses under /sys/class/i2c-adapter, by number.
[[nodiscard]] std::vector<BusInfo> listBuses(KernelI2c& kernel);
// A PC's SMBus by its driver's name: the memory modules' SPD EEPROMs sit at 0x50–0x57.
[[nodiscard]] bool isPcSmbus(const std::string& name);
// A negative errno from the kernel as the program's status code.
[[nodiscard]] StatusCode statusForErrno(int error);
// "/dev/i2c-1"
[[nodiscard]] std::string devicePath(int bus);

class I2cDevAdapter : public I2CAdapter {
public:
    // Asked before the first write this run to an SPD address on a PC's SMBus;
    // true lets it (and the later ones) go.
    using Confirm = std::function<bool(const std::string& question)>;

    explicit I2cDevAdapter(int bus, KernelI2c& kernel = systemKernel());
    // Closes the device.
    ~I2cDevAdapter() override;
    I2cDevAdapter(const I2cDevAdapter&) = delete;
    I2cDevAdapter& operator=(const I2cDevAdapter&) = delete;

    [[nodiscard]] int bus() const { return bus_; }
    // The bus's name from sysfs; marks a PC's SMBus for the SPD guard.
    void setBusName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& busName() const { return name_; }
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

    // Opens /dev/i2c-N (once); a failure is kept for lastErrorDetail().
    StatusCode OpenPortDriver() override;
    std::string lastErrorDetail() const override { return detail_; }
    bool DetectAdapter(std::uint16_t portBase) override;
    bool AdapterPresent() override;

    bool movesMessages() const override { return true; }
    TransferResult transfer(std::span<I2CMessage> messages, TxOptions options) override;

    StatusCode I2CStart() override { return Status::NotAsMessages; }
    void I2CStop() override {}
    std::uint8_t I2CPutByte(std::uint8_t) override { return Nack; }
    // Neither acknowledge status: the caller sees that nothing was read.
    std::uint8_t I2CGetByte(std::uint8_t, std::uint8_t& ackStatus) override
    {
        ackStatus = 0xFF;
        return 0xFF;
    }

    // No trigger lines on a kernel bus.
    void SetTriggerOut(std::uint8_t) override {}
    void PulseTriggerLow() override {}
    void PulseTriggerHigh() override {}
    std::uint8_t GetTriggerIn() override { return 0; }
    std::string fixedClockNote() const override
    {
        return "The kernel sets this bus's clock: change it where the bus driver is configured (the device tree's "
               "clock-frequency, a module parameter or the bridge's own tool).";
    }
    // No parallel port: the frame shows the device instead and checks it by opening it.
    std::string deviceName() const override { return "i2c-" + std::to_string(bus_); }
    std::array<std::uint16_t, 3> LptBase() const override { return {0, 0, 0}; }

private:
    [[nodiscard]] bool spdWrite(std::span<const I2CMessage> messages) const;

    int bus_;
    KernelI2c& kernel_;
    std::string name_;
    Confirm confirm_;
    int fd_ = -1;
    std::optional<unsigned long> funcs_;
    std::string detail_;
    bool spdConfirmed_ = false;
};

}  // namespace tw::i2cdev

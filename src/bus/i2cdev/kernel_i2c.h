#pragma once
// The few kernel calls the i2c-dev adapter makes (open, close, the I2C_FUNCS and
// I2C_RDWR ioctls, reading sysfs), behind one interface so tests put a fake
// kernel in their place. Failures come back as negative errno values.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bus/i2c_message.h"

namespace tw::i2cdev {

class KernelI2c {
public:
    virtual ~KernelI2c() = default;
    // A file descriptor, or -errno.
    [[nodiscard]] virtual int open(const std::string& path) = 0;
    virtual void close(int fd) = 0;
    // I2C_FUNCS into funcs; 0 or -errno.
    [[nodiscard]] virtual int functionality(int fd, unsigned long& funcs) = 0;
    // I2C_RDWR: every message after a (repeated) START, one STOP at the end.
    // Reads fill their messages' bytes. 0 or -errno.
    [[nodiscard]] virtual int readWrite(int fd, std::span<I2CMessage> messages) = 0;
    // The entries of a directory (names only), empty when it cannot be read.
    [[nodiscard]] virtual std::vector<std::string> listDirectory(const std::string& path) = 0;
    [[nodiscard]] virtual std::optional<std::string> readFile(const std::string& path) = 0;
};

// The running kernel's.
[[nodiscard]] KernelI2c& systemKernel();

// Functionality bits of <linux/i2c.h> the adapter looks at.
inline constexpr unsigned long kFuncI2c = 0x00000001;          // I2C_FUNC_I2C: combined transfers
inline constexpr unsigned long kFuncSmbusQuick = 0x00010000;   // I2C_FUNC_SMBUS_QUICK
// What one I2C_RDWR may carry (I2C_RDWR_IOCTL_MAX_MSGS and the message length limit).
inline constexpr std::size_t kMaxMessages = 42;
inline constexpr std::size_t kMaxMessageBytes = kMessageBytesMax;

}  // namespace tw::i2cdev

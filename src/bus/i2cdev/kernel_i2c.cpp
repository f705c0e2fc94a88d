/*
 * Implements KernelI2c on Linux with open, close and ioctl, and turns each failure into -errno so
 * callers can pass it to statusForErrno. systemKernel hands out one shared instance, built on its
 * first call.
 */
#include "bus/i2cdev/kernel_i2c.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::i2cdev {

namespace {

class LinuxKernelI2c : public KernelI2c {
public:
    int open(const std::string& path) override
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return fd < 0 ? -errno : fd;
    }

    void close(int fd) override { ::close(fd); }

    int functionality(int fd, unsigned long& funcs) override
    {
        return ::ioctl(fd, I2C_FUNCS, &funcs) < 0 ? -errno : 0;
    }

    int readWrite(int fd, std::span<I2CMessage> messages) override
    {
        std::vector<i2c_msg> msgs;
        msgs.reserve(messages.size());
        // The kernel takes the 7-bit address and a read flag instead of bit 0, so 0xA1 becomes
        // 0x50 with I2C_M_RD. The buffer points into each message's own bytes, which is how reads
        // fill them.
        for (I2CMessage& m : messages)
            msgs.push_back({static_cast<__u16>(m.address >> 1), static_cast<__u16>(m.isRead() ? I2C_M_RD : 0),
                            static_cast<__u16>(m.bytes.size()), m.bytes.data()});
        i2c_rdwr_ioctl_data data{msgs.data(), static_cast<__u32>(msgs.size())};
        return ::ioctl(fd, I2C_RDWR, &data) < 0 ? -errno : 0;
    }

    std::vector<std::string> listDirectory(const std::string& path) override
    {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code form gives an empty list for a directory that cannot be opened, instead
        // of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::optional<std::string> readFile(const std::string& path) override
    {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

}  // namespace

KernelI2c& systemKernel()
{
    static LinuxKernelI2c kernel;
    return kernel;
}

}  // namespace tw::i2cdev

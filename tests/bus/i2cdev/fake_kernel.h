#pragma once
// A kernel for the i2c-dev adapter's tests: a sysfs tree of files, devices that
// open or fail with an errno, and I2C_RDWR that writes each message list down in
// i2ctransfer's notation ("w2@0x50 03 7f r1@0x50") and either answers from a
// byte-level board behind it (the simulated bus) or fails as told.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "bus/i2c_adapter.h"
#include "bus/i2cdev/kernel_i2c.h"

namespace tw::test {

class FakeKernel : public i2cdev::KernelI2c {
public:
    struct Device {
        int openError = 0;  // -errno from open, 0 to open
        unsigned long funcs = i2cdev::kFuncI2c | i2cdev::kFuncSmbusQuick;
        I2CAdapter* board = nullptr;  // answers the messages byte by byte
        int nextError = 0;            // the next I2C_RDWR fails with this -errno
    };

    std::map<std::string, std::string> files;
    std::map<std::string, std::vector<std::string>> directories;
    std::map<std::string, Device> devices;  // by path
    std::vector<std::string> transfers;     // one line per I2C_RDWR
    int opened = 0;
    int closed = 0;

    int open(const std::string& path) override
    {
        const auto it = devices.find(path);
        if (it == devices.end())
            return -ENOENT;
        if (it->second.openError != 0)
            return it->second.openError;
        ++opened;
        fds_.push_back(path);
        return static_cast<int>(fds_.size()) + 2;
    }

    void close(int) override { ++closed; }

    int functionality(int fd, unsigned long& funcs) override
    {
        funcs = device(fd).funcs;
        return 0;
    }

    int readWrite(int fd, std::span<I2CMessage> messages) override
    {
        transfers.push_back(describe(messages));
        Device& d = device(fd);
        if (d.nextError != 0)
            return std::exchange(d.nextError, 0);
        if (!d.board) {
            for (I2CMessage& m : messages)
                if (m.isRead())
                    std::fill(m.bytes.begin(), m.bytes.end(), 0x00);
            return 0;
        }
        // A bus driver answers as the kernel's own do: a refused address is
        // ENXIO, a refused data byte EREMOTEIO, a bus that will not start EBUSY.
        switch (const StatusCode code = playMessages(*d.board, messages, {}).code) {
        case Status::Ok:
            return 0;
        case Status::AddressNack:
            return -ENXIO;
        case Status::DataNack:
            return -EREMOTEIO;
        case Status::ReadAckCorrupted:
            return -EIO;
        default:
            (void)code;
            return -EBUSY;
        }
    }

    std::vector<std::string> listDirectory(const std::string& path) override
    {
        const auto it = directories.find(path);
        return it == directories.end() ? std::vector<std::string>{} : it->second;
    }

    std::optional<std::string> readFile(const std::string& path) override
    {
        const auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }

    static std::string describe(std::span<const I2CMessage> messages)
    {
        std::string text;
        char part[32];
        for (const I2CMessage& m : messages) {
            if (!text.empty())
                text += ' ';
            std::snprintf(part, sizeof part, "%c%zu@0x%02x", m.isRead() ? 'r' : 'w', m.bytes.size(), m.address >> 1);
            text += part;
            if (!m.isRead())
                for (std::uint8_t b : m.bytes) {
                    std::snprintf(part, sizeof part, " %02x", b);
                    text += part;
                }
        }
        return text;
    }

private:
    Device& device(int fd) { return devices.at(fds_.at(static_cast<std::size_t>(fd - 3))); }
    std::vector<std::string> fds_;
};

}  // namespace tw::test

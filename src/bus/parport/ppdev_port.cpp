#include "bus/parport/ppdev_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace tw::parport {

PortOpenResult PpdevPort::open(const std::filesystem::path& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errno};
    // PPCLAIM sleeps while another driver holds the port: the adapter asks the
    // kernel who holds it before it comes here.
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int error = errno;
        ::close(fd);
        return {nullptr, error};
    }
    // Data lines driven by the port, not read from the cable.
    int reverse = 0;
    if (::ioctl(fd, PPDATADIR, &reverse) != 0) {
        const int error = errno;
        ::ioctl(fd, PPRELEASE);
        ::close(fd);
        return {nullptr, error};
    }
    return {std::make_unique<PpdevPort>(fd), 0};
}

PpdevPort::~PpdevPort()
{
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
}

bool PpdevPort::writeData(std::uint8_t value)
{
    unsigned char byte = value;
    return ::ioctl(fd_, PPWDATA, &byte) == 0;
}

bool PpdevPort::writeControl(std::uint8_t value)
{
    unsigned char byte = value;
    return ::ioctl(fd_, PPWCONTROL, &byte) == 0;
}

std::optional<std::uint8_t> PpdevPort::readStatus()
{
    unsigned char byte = 0;
    if (::ioctl(fd_, PPRSTATUS, &byte) != 0)
        return std::nullopt;
    return byte;
}

}  // namespace tw::parport

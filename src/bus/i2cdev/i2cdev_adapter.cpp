/*
 * Finds the kernel's I²C buses and drives one of them through /dev/i2c-N. listBuses reads the bus
 * names from sysfs and, where the device opens, its functionality bits. I2cDevAdapter opens its
 * device on first use and keeps the descriptor and functionality bits until it is destroyed.
 * transfer checks the functionality, the kernel's size limits and a one-time confirmation for
 * writes to SPD addresses on a PC's SMBus, then hands the whole list to the kernel in one call.
 * Negative errno values become status codes through statusForErrno.
 */
#include "bus/i2cdev/i2cdev_adapter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace tw::i2cdev {

namespace {

constexpr const char* kSysfsAdapters = "/sys/class/i2c-adapter";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts "i2c-" followed only by digits: "i2c-12" gives 12, while "i2c-" or "i2c-1a" give
// nothing. The cap is tested before each multiplication, so the number cannot overflow an int.
std::optional<int> busNumber(const std::string& entry)
{
    if (entry.rfind("i2c-", 0) != 0 || entry.size() == 4)
        return std::nullopt;
    int n = 0;
    for (std::size_t i = 4; i < entry.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(entry[i])) || n > 100000)
            return std::nullopt;
        n = n * 10 + (entry[i] - '0');
    }
    return n;
}

// The 7-bit addresses 0x50–0x57 as the 8-bit bytes on the bus.
bool spdAddress(std::uint8_t address)
{
    // Matches 0xA0 to 0xAF, which covers both the write byte (0x50 shifted left) and the read byte
    // (0x57 shifted left, plus 1).
    return (address & 0xF0) == 0xA0;
}

}  // namespace

std::string devicePath(int bus)
{
    return "/dev/i2c-" + std::to_string(bus);
}

std::vector<BusInfo> listBuses(KernelI2c& kernel)
{
    std::vector<BusInfo> buses;
    for (const std::string& entry : kernel.listDirectory(kSysfsAdapters)) {
        const auto number = busNumber(entry);
        if (!number)
            continue;
        BusInfo info{*number, {}, std::nullopt};
        if (const auto name = kernel.readFile(std::string(kSysfsAdapters) + "/" + entry + "/name")) {
            info.name = *name;
            // Strips trailing whitespace, such as the newline at the end of the sysfs file.
            while (!info.name.empty() && std::isspace(static_cast<unsigned char>(info.name.back())))
                info.name.pop_back();
        }
        // A device that cannot be opened is still listed, with funcs left empty.
        if (const int fd = kernel.open(devicePath(*number)); fd >= 0) {
            unsigned long funcs = 0;
            if (kernel.functionality(fd, funcs) == 0)
                info.funcs = funcs;
            kernel.close(fd);
        }
        buses.push_back(std::move(info));
    }
    // Directory order is not defined, so the list is sorted by bus number.
    std::sort(buses.begin(), buses.end(), [](const BusInfo& a, const BusInfo& b) { return a.number < b.number; });
    return buses;
}

bool isPcSmbus(const std::string& name)
{
    const std::string n = lower(name);
    // A substring match on the lower-cased name, so "SMBus I801 adapter" counts.
    for (const char* word : {"smbus", "i801", "piix4", "amd756", "amd8111", "nforce2", "sis96", "viapro"})
        if (n.find(word) != std::string::npos)
            return true;
    return false;
}

StatusCode statusForErrno(int error)
{
    // Takes either sign, so -EBUSY and EBUSY both give BusBusy; any errno not listed becomes
    // BusError.
    switch (error < 0 ? -error : error) {
    case 0:
        return Status::Ok;
    case ENXIO:
        return Status::AddressNack;
    case EREMOTEIO:
        return Status::NackUnplaced;
    case ETIMEDOUT:
        return Status::BusTimeout;
    case EAGAIN:
        return Status::ArbitrationLost;
    case EBUSY:
        return Status::BusBusy;
    case EACCES:
    case EPERM:
        return Status::PermissionDenied;
    case EOPNOTSUPP:
    case EINVAL:
        return Status::TransferNotSupported;
    case ENOENT:
        return Status::DriverFileNotFound;
    case ENODEV:
    case ESHUTDOWN:
        return Status::AdapterNotFunctioning;
    default:
        return Status::BusError;
    }
}

I2cDevAdapter::I2cDevAdapter(int bus, KernelI2c& kernel) : bus_(bus), kernel_(kernel) {}

I2cDevAdapter::~I2cDevAdapter()
{
    if (fd_ >= 0)
        kernel_.close(fd_);
}

StatusCode I2cDevAdapter::OpenPortDriver()
{
    // Opens the device only once; later calls return Ok without asking the kernel.
    if (fd_ >= 0)
        return Status::Ok;
    const std::string path = devicePath(bus_);
    const int fd = kernel_.open(path);
    if (fd < 0) {
        // fd is -errno here, so the message text negates it again to show the positive number.
        const StatusCode code = statusForErrno(fd);
        if (code == Status::PermissionDenied)
            detail_ = path
                + ": permission denied. Add yourself to the i2c group (sudo usermod -aG i2c $USER, then log in "
                  "again) or install a udev rule that gives the group the device (see README).";
        else if (code == Status::DriverFileNotFound)
            detail_ = path + " does not exist: load the i2c-dev module (sudo modprobe i2c-dev), or the bus is gone.";
        else
            detail_ = path + " could not be opened (error " + std::to_string(-fd) + ").";
        return code;
    }
    fd_ = fd;
    detail_.clear();
    unsigned long funcs = 0;
    // When I2C_FUNCS fails, funcs_ stays empty and transfer skips its functionality check.
    if (kernel_.functionality(fd_, funcs) == 0)
        funcs_ = funcs;
    return Status::Ok;
}

bool I2cDevAdapter::DetectAdapter(std::uint16_t portBase)
{
    // A port base of 0 gives false without opening anything.
    return portBase != 0 && OpenPortDriver() == Status::Ok;
}

bool I2cDevAdapter::AdapterPresent()
{
    return OpenPortDriver() == Status::Ok;
}

// True only on a bus whose name marks a PC's SMBus, for a write to 0x50–0x57 that is more than a
// pointer set. Writing A0 [00] and then reading A1 does not count; writing A0 [00 12] does.
bool I2cDevAdapter::spdWrite(std::span<const I2CMessage> messages) const
{
    if (!isPcSmbus(name_))
        return false;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const I2CMessage& m = messages[i];
        if (m.isRead() || !spdAddress(m.address))
            continue;
        // Setting the read pointer just before reading the same chip changes nothing.
        const bool pointerForRead = m.bytes.size() <= 2 && i + 1 < messages.size()
                                    && messages[i + 1].address == (m.address | 1);
        if (!pointerForRead)
            return true;
    }
    return false;
}

TransferResult I2cDevAdapter::transfer(std::span<I2CMessage> messages, TxOptions)
{
    // An empty list succeeds without opening the device; message 0 equals the count, as on any
    // success.
    if (messages.empty())
        return {Status::Ok, 0, 0};
    if (const StatusCode open = OpenPortDriver(); open != Status::Ok)
        return {open, 0, 0};
    if (funcs_ && (*funcs_ & kFuncI2c) == 0)
        return {Status::TransferNotSupported, 0, 0};
    // A transfer over the kernel's limits is refused whole, before anything reaches the bus.
    if (messages.size() > kMaxMessages
        || std::any_of(messages.begin(), messages.end(),
                       [](const I2CMessage& m) { return m.bytes.size() > kMaxMessageBytes; }))
        return {Status::TransferNotSupported, 0, 0};
    // Once confirmed, the answer holds for this adapter's life. With no Confirm set, the write is
    // refused. A refusal is asked again on the next such write.
    if (spdWrite(messages) && !spdConfirmed_) {
        spdConfirmed_ = confirm_
            && confirm_(name_ + " is a PC's SMBus: the memory modules' SPD EEPROMs sit at 0x50–0x57, and a write "
                                "there can leave the computer unable to start. Write to them anyway for the rest "
                                "of this run?");
        if (!spdConfirmed_)
            return {Status::SpdWriteNotConfirmed, 0, 0};
    }
    const int answer = kernel_.readWrite(fd_, messages);
    // message equals the count, matching playMessages on success.
    if (answer >= 0)
        return {Status::Ok, messages.size(), 0};
    // The kernel does not say which message failed: a refused address is the
    // first message's, anything else is written on the first START.
    return {statusForErrno(answer), 0, 0};
}

}  // namespace tw::i2cdev

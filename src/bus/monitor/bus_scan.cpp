#include "bus/monitor/bus_scan.h"

#include <cctype>
#include <cstdio>

#include "bus/i2c_message.h"
#include "bus/monitor/bus_event.h"

namespace tw {

Probe probeFor(std::uint8_t address, bool includeReserved)
{
    if ((address < 0x08 || address > 0x77) && !includeReserved)
        return Probe::Skip;
    if (address > 0x7F)
        return Probe::Skip;
    if ((address >= 0x30 && address <= 0x37) || (address >= 0x50 && address <= 0x5F))
        return Probe::ReadByte;
    return Probe::QuickWrite;
}

BusScan::BusScan(I2CAdapter& adapter, bool includeReserved) : adapter_(adapter), includeReserved_(includeReserved)
{
}

bool BusScan::step()
{
    if (done())
        return false;
    const auto address = static_cast<std::uint8_t>(next_++);
    const Probe probe = probeFor(address, includeReserved_);
    if (probe == Probe::Skip) {
        seen_[address] = Seen::Skipped;
        return !done();
    }
    // One message, so an adapter that moves whole messages (a kernel bus) probes
    // the same way: an address-only write, or a read of one byte.
    const bool read = probe == Probe::ReadByte;
    I2CMessage message{static_cast<std::uint8_t>(address << 1 | (read ? 1 : 0)), {}};
    if (read)
        message.bytes.resize(1);
    const TransferResult result = adapter_.transfer(std::span<I2CMessage>(&message, 1), {});
    // A read acknowledged but answered oddly still found someone there.
    const bool answered = result.code == Status::Ok || result.code == Status::ReadAckCorrupted;
    const bool refused = result.code == Status::AddressNack || result.code == Status::NackUnplaced;
    if (!answered && !refused) {
        // The bus is stuck or the adapter failed: the scan ends here (the STOP went out).
        failure_ = result.code;
        seen_[address] = Seen::NotProbed;
        return false;
    }
    seen_[address] = answered ? Seen::Found : Seen::Absent;
    return !done();
}

std::string BusScan::grid() const
{
    std::string text = "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n";
    for (int row = 0; row < 8; ++row) {
        char head[8];
        std::snprintf(head, sizeof head, "%02x:", row * 16);
        text += head;
        for (int column = 0; column < 16; ++column) {
            const auto address = static_cast<std::uint8_t>(row * 16 + column);
            text += ' ';
            switch (seen_[address]) {
            case Seen::Found: {
                std::string hex = hexByte(address);
                for (char& c : hex)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                text += hex;
                break;
            }
            case Seen::Absent:
                text += "--";
                break;
            case Seen::Skipped:
            case Seen::NotProbed:
                text += "  ";
                break;
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace tw

#pragma once
// The small parsers every subcommand of tarnwick-cli shares: numbers as scripts
// write them (0xA0 or 160), slave addresses, EEPROM part names and the
// --adapter text. Each returns nothing and says why when the text does not fit.
#include <QString>
#include <cstdint>
#include <optional>

namespace tw {
struct EepromSize;
}

namespace tw::cli {

// "0xA0": a byte or an address as the command line shows it, upper-case digits
// after a lower-case prefix, at least `digits` of them.
[[nodiscard]] QString hexText(unsigned value, int digits = 2);

// "0x1F" (hex, either case) or "31" (decimal); nothing for anything else or
// for a value above max.
[[nodiscard]] std::optional<long> parseNumber(const QString& text, long max);

// An 8-bit write address with bit 0 clear ("0xA0"); error tells what is wrong.
[[nodiscard]] std::optional<std::uint8_t> parseSlaveAddress(const QString& text, QString* error);

// "24C256" (any case) or the byte count "32768".
[[nodiscard]] const EepromSize* parseEepromSize(const QString& text);
// "24C00, 24C01, ... 24C512" for the message of a size not found.
[[nodiscard]] QString eepromSizeNames();

// --adapter: "sim", "parport" with an optional ":WIRING", or "i2cdev:N" (/dev/i2c-N).
struct AdapterArg {
    enum class Kind { Simulated, Parport, I2cDev } kind = Kind::Simulated;
    QString wiring;  // empty: the wiring kept in the settings, else the default
    int bus = 0;     // N of /dev/i2c-N
};
[[nodiscard]] std::optional<AdapterArg> parseAdapter(const QString& text, QString* error);

// --port: "LPT1".."LPT3" (index 0..2 into the adapter's ports) or a base address
// "0x378". Exactly one of the two is set.
struct PortArg {
    std::optional<int> lptIndex;
    std::optional<std::uint16_t> base;
};
[[nodiscard]] std::optional<PortArg> parsePort(const QString& text, QString* error);

}  // namespace tw::cli

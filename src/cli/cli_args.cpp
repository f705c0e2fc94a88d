/*
 * Turns command-line text into the values the subcommands use. parseNumber is the one number
 * reader: the slave-address, size, port and frequency parsers all go through it with their own
 * upper bound, then add their own checks. The address, adapter and port parsers write a reason
 * into *error when they fail, so error must not be null there; parseEepromSize just returns null.
 */
#include "cli/cli_args.h"

#include <QStringList>
#include <string>

#include "bus/parport/pin_mapping.h"
#include "memory/eeprom_geometry.h"

namespace tw::cli {

QString hexText(unsigned value, int digits)
{
    // toUpper applies to the digits only, so the prefix stays "0x": hexText(0x378, 3) gives
    // "0x378" and hexText(10) gives "0x0A".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

std::optional<long> parseNumber(const QString& text, long max)
{
    bool ok = false;
    long value = 0;
    // The size test sends a bare "0x" to the decimal branch, where toLong fails, so it yields
    // nothing rather than zero.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && text.size() > 2)
        value = text.mid(2).toLong(&ok, 16);
    else if (!text.isEmpty() && text[0].isDigit())
        value = text.toLong(&ok, 10);
    // ok stays false for text that starts with neither a digit nor "0x", such as "-5" or "A0". The
    // sign check catches "0x-5", which the hex read itself accepts.
    if (!ok || value < 0 || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::uint8_t> parseSlaveAddress(const QString& text, QString* error)
{
    const auto value = parseNumber(text, 0xFF);
    if (!value) {
        *error = QStringLiteral("'%1' is not a slave address (0x00 to 0xFE)").arg(text);
        return std::nullopt;
    }
    // An odd value is a read address, so "0xA1" is refused with a hint to 0xA0. This also refuses
    // 0xFF, which the bound of 0xFF let through.
    if (*value & 1) {
        *error = QStringLiteral("'%1' is a read address; give the write address %2")
                     .arg(text, hexText(static_cast<unsigned>(*value & 0xFE)));
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

const EepromSize* parseEepromSize(const QString& text)
{
    // Part names are tried before the byte count, so a name always wins.
    for (const EepromSize& size : eepromSizes())
        if (eepromPartName(size.bytes).compare(text, Qt::CaseInsensitive) == 0)
            return &size;
    // Any number up to 65536 reaches eepromSizeForBytes, which decides whether it is a known size.
    if (const auto bytes = parseNumber(text, 65536))
        return eepromSizeForBytes(static_cast<int>(*bytes));
    return nullptr;
}

QString eepromSizeNames()
{
    QStringList names;
    for (const EepromSize& size : eepromSizes())
        names << eepromPartName(size.bytes);
    return names.join(QStringLiteral(", "));
}

std::optional<AdapterArg> parseAdapter(const QString& text, QString* error)
{
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon, further colons included.
    const QString wiring = text.section(QLatin1Char(':'), 1);
    // "sim:anything" is not taken here and ends in the adapter error below.
    if (kind == QLatin1String("sim") && !text.contains(QLatin1Char(':')))
        return AdapterArg{};
    if (kind == QLatin1String("parport")) {
        // Without a colon the wiring stays empty, which later means the wiring kept in the
        // settings or the default.
        if (text.contains(QLatin1Char(':')) && !parport::findPinMapping(wiring.toStdString())) {
            QStringList names;
            for (std::string_view name : parport::pinMappingNames())
                names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            *error = QStringLiteral("no parallel-port wiring is called '%1' (wirings: %2)")
                         .arg(wiring, names.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        return AdapterArg{AdapterArg::Kind::Parport, wiring};
    }
    if (kind == QLatin1String("i2cdev")) {
        bool ok = false;
        const int bus = wiring.toInt(&ok, 10);
        // The first-character digit test refuses a sign or a leading space that toInt might
        // accept. An empty wiring fails toInt, so "i2cdev" alone is refused.
        if (!ok || bus < 0 || wiring.isEmpty() || !wiring.front().isDigit()) {
            *error = QStringLiteral("'%1' names no kernel bus: i2cdev:N for /dev/i2c-N").arg(text);
            return std::nullopt;
        }
        return AdapterArg{AdapterArg::Kind::I2cDev, {}, bus};
    }
    *error = QStringLiteral("'%1' is not an adapter (sim, parport[:WIRING] or i2cdev:N)").arg(text);
    return std::nullopt;
}

std::optional<PortArg> parsePort(const QString& text, QString* error)
{
    static const QStringList lpt{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")};
    // toUpper lets "lpt2" match, giving index 1.
    if (const auto index = lpt.indexOf(text.toUpper()); index >= 0)
        return PortArg{index, std::nullopt};
    // Base 0 is refused as no port at all.
    if (const auto base = parseNumber(text, 0xFFFF); base && *base > 0)
        return PortArg{std::nullopt, static_cast<std::uint16_t>(*base)};
    *error = QStringLiteral("'%1' is not a port (LPT1, LPT2, LPT3 or a base address such as 0x378)").arg(text);
    return std::nullopt;
}

}  // namespace tw::cli

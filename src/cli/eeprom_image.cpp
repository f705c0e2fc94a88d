/*
 * Turns the bytes of an image file into a whole-device image and back, in Intel HEX, binary or the
 * EEPROM windows' .mem layouts. Choosing a format comes first, from --format through formatNamed
 * or from the path through formatOfPath. Reading then starts from a device-sized buffer of 0xFF
 * and copies the file's bytes over its start, refusing any file that holds more than the device.
 * Writing picks the writer by format and, for .mem, by the part's window, passing along the
 * address, page size and write time the file carries.
 */
#include "cli/eeprom_image.h"

#include <QFileInfo>

#include "formats/intel_hex.h"
#include "formats/memory_files.h"
#include "memory/eeprom_geometry.h"

namespace tw::cli {

std::optional<ImageFormat> formatNamed(const QString& name)
{
    if (name == QLatin1String("hex"))
        return ImageFormat::Hex;
    if (name == QLatin1String("bin"))
        return ImageFormat::Bin;
    if (name == QLatin1String("mem"))
        return ImageFormat::Mem;
    return std::nullopt;
}

std::optional<ImageFormat> formatOfPath(const QString& path)
{
    // The extension is lowercased, so "IMAGE.HEX" and "image.hex" match alike; a path with no
    // extension gives an empty suffix and so no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ihx") || suffix == QLatin1String("ihex"))
        return ImageFormat::Hex;
    // "hex", "bin" and "mem" extensions reach the same names --format takes.
    return formatNamed(suffix);
}

namespace {

QString tooBig(int fileBytes, const EepromSize& size)
{
    return QStringLiteral("the file holds %1 bytes, the %2 only %3").arg(fileBytes).arg(eepromPartName(size.bytes)).arg(size.bytes);
}

QString memError(MemFileError error)
{
    return error == MemFileError::TooShort ? QStringLiteral("the memory file is shorter than its header says")
                                           : QStringLiteral("not an EEPROM memory file");
}

}  // namespace

std::optional<std::vector<std::uint8_t>> imageFromFile(const QByteArray& file, ImageFormat format,
                                                      const EepromSize& size, QString& error)
{
    // The buffer is sized to the device and starts erased, so a short file leaves the rest of the
    // part at 0xFF.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size.bytes), 0xFF);
    std::vector<std::uint8_t> data;
    switch (format) {
    case ImageFormat::Hex: {
        // The HEX reader is given the device size and builds its own image, so this case returns
        // it directly and never reaches the size check below.
        IntelHexRead read = readIntelHex(file, size.bytes);
        // A line that is not hex gets its own message, with the failing text and its line number.
        if (read.error == IntelHexRead::Error::NotHex) {
            error = QStringLiteral("Invalid Hex File: '%1' in line %2 is not hex").arg(read.failedText).arg(read.line);
            return std::nullopt;
        }
        if (read.error != IntelHexRead::Error::None || read.bytesBeyondDevice > 0) {
            error = read.error != IntelHexRead::Error::None ? intelHexErrorText(read) : intelHexBeyondText(read);
            // For an address beyond the part, the failing line is named as well.
            if (read.error == IntelHexRead::Error::AddressTooHigh)
                error += QStringLiteral(" (line %1 lies beyond the %2's last address)")
                             .arg(read.line)
                             .arg(eepromPartName(size.bytes));
            return std::nullopt;
        }
        return std::move(read.image);
    }
    case ImageFormat::Bin:
        data.assign(file.begin(), file.end());
        break;
    case ImageFormat::Mem:
        // The small window's .mem layout and the large window's layout have separate readers; only
        // the large one reports a file bigger than the device.
        if (size.window == EepromWindow::Small) {
            SmallMemRead read = readSmallMemFile(file);
            if (read.error != MemFileError::None) {
                error = memError(read.error);
                return std::nullopt;
            }
            data = std::move(read.file.data);
        } else {
            LargeMemRead read = readLargeMemFile(file, size.bytes);
            if (read.error != MemFileError::None) {
                error = memError(read.error);
                return std::nullopt;
            }
            if (read.biggerThanDevice) {
                error = QStringLiteral("Data file bigger than device.");
                return std::nullopt;
            }
            data = std::move(read.file.data);
        }
        break;
    }
    // This check covers binary and .mem data. For example, a 300-byte .bin for a 256-byte part is
    // refused as "the file holds 300 bytes, ... only 256".
    if (data.size() > image.size()) {
        error = tooBig(static_cast<int>(data.size()), size);
        return std::nullopt;
    }
    std::copy(data.begin(), data.end(), image.begin());
    return image;
}

QByteArray fileFromImage(const std::vector<std::uint8_t>& image, ImageFormat format, const EepromSize& size,
                         const MemSettings& settings)
{
    // HEX and binary need only the bytes; .mem falls through to choose a layout by window.
    switch (format) {
    case ImageFormat::Hex:
        return writeIntelHex(image);
    case ImageFormat::Bin:
        return writeBinFile(image);
    case ImageFormat::Mem:
        break;
    }
    // The two .mem records take their fields in different orders, and the page size narrows to 8
    // bits for the small layout but to 16 bits for the large one.
    if (size.window == EepromWindow::Small)
        return writeSmallMemFile({settings.address, static_cast<std::uint8_t>(settings.pageSize),
                                  static_cast<std::uint16_t>(settings.writeTimeMs), image});
    return writeLargeMemFile({settings.address, static_cast<std::uint16_t>(settings.writeTimeMs),
                              static_cast<std::uint16_t>(settings.pageSize), image});
}

}  // namespace tw::cli

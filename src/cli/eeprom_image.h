#pragma once
// The EEPROM image files of `tarnwick-cli eeprom`: Intel HEX, binary and the
// EEPROM windows' .mem layouts (the small window's up to 2 KB, the large
// window's from 4 KB), chosen by the file's extension or --format. An image
// always holds the whole device; what a file leaves out is 0xFF, as in an
// erased part.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw {
struct EepromSize;
}

namespace tw::cli {

enum class ImageFormat { Hex, Bin, Mem };

// "hex", "bin" or "mem" (as --format takes them).
[[nodiscard]] std::optional<ImageFormat> formatNamed(const QString& name);
// By extension: .hex/.ihx/.ihex, .bin, .mem (any case).
[[nodiscard]] std::optional<ImageFormat> formatOfPath(const QString& path);

// The settings a .mem file carries beside the bytes.
struct MemSettings {
    std::uint8_t address = 0xA0;
    int pageSize = 8;
    int writeTimeMs = 10;
};

// The device image a file holds; error says why a file cannot be used (a file
// with more bytes than the device is refused rather than cut).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> imageFromFile(const QByteArray& file, ImageFormat format,
                                                                    const EepromSize& size, QString& error);
[[nodiscard]] QByteArray fileFromImage(const std::vector<std::uint8_t>& image, ImageFormat format,
                                       const EepromSize& size, const MemSettings& settings);

}  // namespace tw::cli

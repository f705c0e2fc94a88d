#pragma once
// The memory image files of the memory windows, widget-free: the four .mem
// layouts (small EEPROM, large EEPROM, PCA9500, PCF8570) and raw binary images.
// Writers build the exact bytes; readers check that the file holds everything
// its header promises before anything is taken from it, so a short file loads
// nothing. All numbers are little-endian.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// "EEPROM_Data_File**": the header of both EEPROM layouts (18 bytes, no terminator).
[[nodiscard]] QByteArray eepromFileHeader();
// 0xB0 "PTN3500" 0xB1 "datafile3" and 0xB0 "PCF85xx" 0xB1 "datafile3".
[[nodiscard]] QByteArray pca9500FileHeader();
[[nodiscard]] QByteArray pcf8570FileHeader();

enum class MemFileError { None, TooShort, WrongHeader };

// Small EEPROM window: header, address (1), page size (1), write time (2),
// device size (2), then the bytes: 24 + n bytes.
struct SmallMemFile {
    std::uint8_t address = 0xA0;
    std::uint8_t pageSize = 8;
    std::uint16_t writeTimeMs = 10;
    std::vector<std::uint8_t> data;  // n = data.size(), 16 to 2048
};
[[nodiscard]] QByteArray writeSmallMemFile(const SmallMemFile& file);
struct SmallMemRead {
    MemFileError error = MemFileError::None;
    SmallMemFile file;  // data holds the n bytes the size field names
};
[[nodiscard]] SmallMemRead readSmallMemFile(const QByteArray& bytes);

// Large EEPROM window: header, address (2), write time (2), device size (2; 65536
// is stored as 0), page size (2), then the bytes: 26 + n bytes.
struct LargeMemFile {
    std::uint16_t address = 0xA0;
    std::uint16_t writeTimeMs = 5;
    std::uint16_t pageSize = 8;
    std::vector<std::uint8_t> data;
};
[[nodiscard]] QByteArray writeLargeMemFile(const LargeMemFile& file);
struct LargeMemRead {
    MemFileError error = MemFileError::None;
    LargeMemFile file;
    bool biggerThanDevice = false;  // the file names more bytes than the window has
};
// deviceBytes: the reading window's size. A size field of 0 means 65536 only in a
// 64 KB window. The stored page size comes back by range (below 16 gives 8).
[[nodiscard]] LargeMemRead readLargeMemFile(const QByteArray& bytes, int deviceBytes);
[[nodiscard]] int pageSizeFromLargeFile(int stored);

// PCA9500/PCA9501 window: header, EEPROM address (2), write time (2), size 256
// (2), 256 bytes, I/O port address (2), port value (2): 284 bytes.
struct Pca9500MemFile {
    std::uint16_t eepromAddress = 0xB0;
    std::uint16_t writeTimeMs = 5;
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(256, 0xFF);
    std::uint16_t portAddress = 0x30;
    std::uint16_t portValue = 0xFF;
};
[[nodiscard]] QByteArray writePca9500MemFile(const Pca9500MemFile& file);
struct Pca9500MemRead {
    MemFileError error = MemFileError::None;  // WrongHeader: not this layout, or size not 256
    Pca9500MemFile file;
};
[[nodiscard]] Pca9500MemRead readPca9500MemFile(const QByteArray& bytes);

// PCF8570 window: header, RAM address (2), 0 (2), size 256 (2), 256 bytes: 280 bytes.
// The header text and size field are not checked.
struct Pcf8570MemFile {
    std::uint16_t address = 0xAE;
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(256, 0xFF);
};
[[nodiscard]] QByteArray writePcf8570MemFile(const Pcf8570MemFile& file);
struct Pcf8570MemRead {
    MemFileError error = MemFileError::None;
    Pcf8570MemFile file;
};
[[nodiscard]] Pcf8570MemRead readPcf8570MemFile(const QByteArray& bytes);

// Binary image: the bytes only, address 0 first.
[[nodiscard]] QByteArray writeBinFile(std::span<const std::uint8_t> bytes);
struct BinRead {
    std::vector<std::uint8_t> data;  // the first deviceBytes bytes at most
    int bytesBeyondDevice = 0;       // what the file holds past the device's last address
};
// Any file is an image: a short one fills the first bytes only.
[[nodiscard]] BinRead readBinFile(const QByteArray& bytes, int deviceBytes);

}  // namespace tw

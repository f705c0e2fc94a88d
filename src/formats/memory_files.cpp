/*
 * Builds and parses the byte layouts of the memory image files. Each writer starts from an 18-byte
 * header, then appends little-endian fields with put16 and the data with putBytes. Each reader
 * first compares the file's size with the offsets it will read, and only then takes fields with
 * get8, get16 and getBytes, which rely on those checks. A failed read returns its error with the
 * file fields left at their defaults.
 */
#include "formats/memory_files.h"

#include <algorithm>

namespace tw {

namespace {

// Low byte first: 0x1234 is appended as 0x34, 0x12; bits above the lowest 16 are dropped.
void put16(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

std::uint16_t get16(const QByteArray& in, int offset)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[offset])
                                      | (static_cast<std::uint8_t>(in[offset + 1]) << 8));
}

std::uint8_t get8(const QByteArray& in, int offset)
{
    return static_cast<std::uint8_t>(in[offset]);
}

void putBytes(QByteArray& out, std::span<const std::uint8_t> bytes)
{
    out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::vector<std::uint8_t> getBytes(const QByteArray& in, int offset, int count)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(in.constData()) + offset;
    return {first, first + count};
}

// For the two calls below, 1 + 7 + 1 + 9 characters give the 18 bytes that kHeader names.
QByteArray withMarkers(const char* part, const char* rest)
{
    QByteArray header;
    header.append(static_cast<char>(0xB0));
    header.append(part);
    header.append(static_cast<char>(0xB1));
    header.append(rest);
    return header;
}

constexpr int kHeader = 18;

}  // namespace

QByteArray eepromFileHeader()
{
    return QByteArrayLiteral("EEPROM_Data_File**");
}

QByteArray pca9500FileHeader()
{
    return withMarkers("PTN3500", "datafile3");
}

QByteArray pcf8570FileHeader()
{
    return withMarkers("PCF85xx", "datafile3");
}

QByteArray writeSmallMemFile(const SmallMemFile& file)
{
    QByteArray out = eepromFileHeader();
    out.append(static_cast<char>(file.address));
    out.append(static_cast<char>(file.pageSize));
    put16(out, file.writeTimeMs);
    put16(out, static_cast<std::uint32_t>(file.data.size()));
    putBytes(out, file.data);
    return out;
}

SmallMemRead readSmallMemFile(const QByteArray& bytes)
{
    SmallMemRead read;
    constexpr int kData = 24;
    // The first test ensures the size field at offset 22 exists before it is read; the second
    // ensures the file holds all n bytes that field names.
    if (bytes.size() < kData || bytes.size() < kData + get16(bytes, 22)) {
        read.error = MemFileError::TooShort;
        return read;
    }
    read.file.address = get8(bytes, 18);
    read.file.pageSize = get8(bytes, 19);
    read.file.writeTimeMs = get16(bytes, 20);
    read.file.data = getBytes(bytes, kData, get16(bytes, 22));
    return read;
}

QByteArray writeLargeMemFile(const LargeMemFile& file)
{
    QByteArray out = eepromFileHeader();
    // The address is written with its lowest bit cleared, e.g. 0xA1 is stored as 0xA0.
    put16(out, file.address & 0xFE);
    put16(out, file.writeTimeMs);
    put16(out, static_cast<std::uint32_t>(file.data.size()));  // 65536 does not fit: 0
    put16(out, file.pageSize);
    putBytes(out, file.data);
    return out;
}

int pageSizeFromLargeFile(int stored)
{
    // Stored values from 16 to 128 round down to 16, 32, 64 or 128, e.g. 48 gives 32; anything
    // outside that range gives 8.
    if (stored < 16 || stored > 128)
        return 8;
    if (stored < 32)
        return 16;
    if (stored < 64)
        return 32;
    if (stored < 128)
        return 64;
    return 128;
}

LargeMemRead readLargeMemFile(const QByteArray& bytes, int deviceBytes)
{
    LargeMemRead read;
    constexpr int kData = 26;
    if (bytes.size() < kData) {
        read.error = MemFileError::TooShort;
        return read;
    }
    int n = get16(bytes, 22);
    // A zero size field means 65536 only for a 64 KB window; for any other window it means no data
    // bytes.
    if (n == 0 && deviceBytes == 65536)
        n = 65536;
    if (bytes.size() < kData + n) {
        read.error = MemFileError::TooShort;
        return read;
    }
    read.file.address = get16(bytes, 18);
    read.file.writeTimeMs = get16(bytes, 20);
    read.file.pageSize = static_cast<std::uint16_t>(pageSizeFromLargeFile(get16(bytes, 24)));
    read.file.data = getBytes(bytes, kData, n);
    // n may exceed deviceBytes; the whole data is still returned, with this flag set.
    read.biggerThanDevice = deviceBytes < n;
    return read;
}

QByteArray writePca9500MemFile(const Pca9500MemFile& file)
{
    QByteArray out = pca9500FileHeader();
    put16(out, file.eepromAddress);
    put16(out, file.writeTimeMs);
    put16(out, 256);
    std::vector<std::uint8_t> data = file.data;
    // resize pads a short image with 0xFF and cuts a longer one, so exactly 256 bytes are written.
    data.resize(256, 0xFF);
    putBytes(out, data);
    put16(out, file.portAddress);
    put16(out, file.portValue);
    return out;
}

Pca9500MemRead readPca9500MemFile(const QByteArray& bytes)
{
    Pca9500MemRead read;
    // The header and size are checked only once the file is long enough to hold them; a shorter
    // file falls through to TooShort.
    if (bytes.size() >= 24 && (bytes.left(kHeader) != pca9500FileHeader() || get16(bytes, 22) != 256)) {
        read.error = MemFileError::WrongHeader;
        return read;
    }
    if (bytes.size() < 284) {
        read.error = MemFileError::TooShort;
        return read;
    }
    read.file.eepromAddress = get16(bytes, 18);
    read.file.writeTimeMs = get16(bytes, 20);
    read.file.data = getBytes(bytes, 24, 256);
    read.file.portAddress = get16(bytes, 280);
    read.file.portValue = get16(bytes, 282);
    return read;
}

QByteArray writePcf8570MemFile(const Pcf8570MemFile& file)
{
    QByteArray out = pcf8570FileHeader();
    put16(out, file.address);
    // A zero stands where the other layouts keep the write time.
    put16(out, 0);
    put16(out, 256);
    std::vector<std::uint8_t> data = file.data;
    data.resize(256, 0xFF);
    putBytes(out, data);
    return out;
}

Pcf8570MemRead readPcf8570MemFile(const QByteArray& bytes)
{
    Pcf8570MemRead read;
    if (bytes.size() < 280) {
        read.error = MemFileError::TooShort;
        return read;
    }
    read.file.address = get16(bytes, 18);
    read.file.data = getBytes(bytes, 24, 256);
    return read;
}

QByteArray writeBinFile(std::span<const std::uint8_t> bytes)
{
    QByteArray out;
    putBytes(out, bytes);
    return out;
}

BinRead readBinFile(const QByteArray& bytes, int deviceBytes)
{
    // clamp keeps the count between 0 and the file's size, e.g. a 300-byte file for a 256-byte
    // device keeps 256 bytes and reports 44 beyond.
    const qsizetype kept = std::clamp<qsizetype>(deviceBytes, 0, bytes.size());
    BinRead read;
    read.data.assign(bytes.begin(), bytes.begin() + kept);
    read.bytesBeyondDevice = static_cast<int>(bytes.size() - kept);
    return read;
}

}  // namespace tw

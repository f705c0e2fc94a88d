#pragma once
// Intel HEX images of the memory windows, widget-free.
//
// Written: one data record per 16-byte row, rows of erased (all 0xFF) bytes
// left out, then the end record, lines ended by CR LF.
//
// Read: an image of the device's size starts as all 0xFF and every data record
// (type 00) fills its bytes in; extended segment and linear address records
// (types 02 and 04) move the base address of the records after them, as other
// tools write them; every other record type is passed over. Every record's
// checksum must be right: a damaged file would otherwise program wrong data. A
// bad file loads nothing: the reader either returns the whole image or says why
// it stopped.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace tw {

[[nodiscard]] QByteArray writeIntelHex(std::span<const std::uint8_t> bytes);

struct IntelHexRead {
    enum class Error {
        None,
        NotARecord,      // a line that does not start with ':' ("Invalid Hex File")
        AddressTooHigh,  // a data record starting past the last address ("Invalid Hex File Address")
        NotHex,          // digits that are not hex, or a line shorter than its byte count says
        BadAddressRecord,  // an extended address record without its two address bytes
        BadChecksum,       // a record whose checksum does not match its bytes
    };
    Error error = Error::None;
    int line = 0;         // 1-based line of the failure
    QString failedText;   // for NotHex: the text that failed to convert
    std::vector<std::uint8_t> image;  // deviceBytes bytes when error is None
    // Data bytes of records that start inside the device but run past its last
    // address; they are not stored.
    int bytesBeyondDevice = 0;
};

[[nodiscard]] IntelHexRead readIntelHex(const QByteArray& file, int deviceBytes);

// The status text of a file that was refused ("Invalid Hex File", "Invalid Hex
// File Address", or the damage and its line); empty for NotHex, which the
// windows report with the conversion message, and for None.
[[nodiscard]] QString intelHexErrorText(const IntelHexRead& read);
// "12 bytes beyond the device's last address were not loaded", or empty.
[[nodiscard]] QString intelHexBeyondText(const IntelHexRead& read);

}  // namespace tw

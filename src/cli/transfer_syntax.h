#pragma once
// The message list of `tarnwick-cli transfer`, close to i2ctransfer's:
//   w2@0xA0 0x00 0x10 r4
// Each message is {r|w}LENGTH[@ADDRESS]; a write is followed by its LENGTH
// bytes. ADDRESS is the 8-bit write address (bit 0 clear), as everywhere in
// this program; a message without one goes to the previous message's address.
// A byte with a suffix fills the rest of its message: "0x00+" counts up, "0xFF-"
// counts down, "0x55=" repeats. All messages form one transaction: a repeated
// START between them and one STOP at the end.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tw::cli {

struct TransferMessage {
    bool read = false;
    std::uint8_t address = 0;  // write address; a read sends address + 1
    int length = 0;
    std::vector<std::uint8_t> data;  // a write's bytes
    friend bool operator==(const TransferMessage&, const TransferMessage&) = default;
};

struct TransferParse {
    std::vector<TransferMessage> messages;
    QString error;  // empty when the list is sound
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

[[nodiscard]] TransferParse parseTransfer(const QStringList& args);

}  // namespace tw::cli

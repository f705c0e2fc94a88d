#pragma once
// The building block of every bus transaction: a chain of adapter operations that
// stops at its first failure, keeps the first failure's code and ends with exactly
// one STOP. The register shapes (WriteByte, ReadWord, ...) and the chained reads
// of whole register sets are all written with it.
//
// On an adapter that moves whole messages the steps are collected and go out
// as one transfer at stop(): each step then answers true unless the chain
// cannot be written as messages, reads fill their buffers and call onByte at
// stop(), and code() is final only after stop(). A caller that looks at the
// bytes read does so after stop() or in onByte.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bus/i2c_adapter.h"

namespace tw {

class Transaction {
public:
    explicit Transaction(I2CAdapter& adapter, TxOptions options = {});
    // Sends the STOP (and with it any messages still held) if stop() was not
    // called, so no path leaves the bus held.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Each step does nothing and returns false once the chain has failed.
    bool start();                      // START, or repeated START after the first
    bool address(std::uint8_t a);      // not acknowledged: code 1
    bool put(std::uint8_t byte);       // not acknowledged: code 2
    // Reads out.size() bytes: the master acknowledges all but the last. Every
    // byte but the last must leave status 0x00 and the last 0x80, else code 3
    // and nothing more is read. Each byte is handed to onByte as it arrives.
    bool read(std::span<std::uint8_t> out, const std::function<void(int, std::uint8_t)>& onByte = {});

    // START, A, r, data...
    bool writeRegister(std::uint8_t a, std::uint8_t r, std::span<const std::uint8_t> data);
    // START, A, r, repeated START, A + 1, bytes.
    bool readRegister(std::uint8_t a, std::uint8_t r, std::span<std::uint8_t> out,
                      const std::function<void(int, std::uint8_t)>& onByte = {});
    // Chips without a register pointer (port expanders, bus switches).
    // START, A, data...: the bytes go straight after the address.
    bool writeDirect(std::uint8_t a, std::span<const std::uint8_t> data);
    // START, A + 1, bytes: what the chip drives straight after its read address.
    bool readDirect(std::uint8_t a, std::span<std::uint8_t> out);

    [[nodiscard]] bool ok() const { return code_ == Status::Ok; }
    [[nodiscard]] StatusCode code() const { return code_; }
    // Sends STOP (once) and returns the transaction's code.
    StatusCode stop();

    // True when the steps are collected into messages for the adapter.
    [[nodiscard]] bool collectsMessages() const { return messages_; }

private:
    [[nodiscard]] bool refused(std::uint8_t answer) const;
    void fail(StatusCode code);
    // Message level: the bytes after a START and an address.
    bool collect(std::uint8_t byte, bool isAddress);
    void deliverReads(const TransferResult& result);

    I2CAdapter& adapter_;
    TxOptions options_;
    StatusCode code_ = Status::Ok;
    bool stopped_ = false;

    bool messages_ = false;
    bool afterStart_ = false;
    std::vector<I2CMessage> pending_;
    struct PendingRead {
        std::size_t message;
        std::span<std::uint8_t> out;
        std::function<void(int, std::uint8_t)> onByte;
    };
    std::vector<PendingRead> reads_;
};

// The register shapes. Each ends with STOP whatever happened and returns the
// code; a read's data is valid only when the code is 0.
[[nodiscard]] StatusCode WriteByte(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::uint8_t d,
                                   TxOptions options = {});
[[nodiscard]] StatusCode WriteWord(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::uint8_t d0,
                                   std::uint8_t d1, TxOptions options = {});
// Chips without a register pointer: START, A, d, STOP.
[[nodiscard]] StatusCode WriteOneByte(I2CAdapter& bus, std::uint8_t a, std::uint8_t d, TxOptions options = {});
// Chips without a register pointer: START, A, d..., STOP and START, A + 1, bytes, STOP.
[[nodiscard]] StatusCode WriteDirect(I2CAdapter& bus, std::uint8_t a, std::span<const std::uint8_t> data,
                                     TxOptions options = {});
[[nodiscard]] StatusCode ReadDirect(I2CAdapter& bus, std::uint8_t a, std::span<std::uint8_t> out,
                                    TxOptions options = {});
// One byte (ReadByte), two (ReadWord) or more from register r.
[[nodiscard]] StatusCode ReadBytes(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::span<std::uint8_t> out,
                                   TxOptions options = {});

}  // namespace tw

#pragma once
// A chip window's way onto the bus: the register shapes at the window's slave
// address, each reported exactly once, with the variations some windows need
// (strict acknowledge test, hourglass, 0xFF after a failed read, a hook that
// switches Auto Write off after a failed write) as options of the same code.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bus/transaction.h"

namespace tw {

struct AccessOptions {
    bool strictNack = false;         // only an answer of exactly 0x80 is a refusal
    bool hourglass = false;          // busy cursor for the length of each transaction
    bool failedReadGivesFF = false;  // a failed single-byte read hands back 0xFF
};

class RegisterAccess {
public:
    using Reporter = std::function<void(StatusCode)>;
    using AddressSource = std::function<std::uint8_t()>;

    RegisterAccess(I2CAdapter& adapter, Reporter report, AddressSource address, AccessOptions options = {});

    // Runs after a write that failed, before its code is reported.
    std::function<void()> onWriteFailed;
    // Switches the busy cursor on (true) and off (false) when hourglass is set.
    std::function<void(bool)> busyCursor;

    [[nodiscard]] std::uint8_t address() const { return address_(); }

    StatusCode WriteByte(std::uint8_t r, std::uint8_t d) { return WriteByteAt(address(), r, d); }
    StatusCode WriteWord(std::uint8_t r, std::uint8_t d0, std::uint8_t d1);
    StatusCode WriteOneByte(std::uint8_t d) { return WriteOneByteAt(address(), d); }
    StatusCode ReadByte(std::uint8_t r, std::uint8_t& value) { return ReadByteAt(address(), r, value); }
    StatusCode ReadWord(std::uint8_t r, std::array<std::uint8_t, 2>& value);
    // More than two bytes from register r: dumps and memory blocks.
    StatusCode ReadBytes(std::uint8_t r, std::span<std::uint8_t> out);

    // The same shapes with the slave address as a parameter.
    StatusCode WriteByteAt(std::uint8_t a, std::uint8_t r, std::uint8_t d);
    StatusCode WriteOneByteAt(std::uint8_t a, std::uint8_t d);
    StatusCode ReadByteAt(std::uint8_t a, std::uint8_t r, std::uint8_t& value);
    // Chips without a register pointer: the data bytes straight after the
    // address (S 40 LL HH P), and the bytes straight after the read address
    // (S 41 [5A] P; out changes only when the read succeeded).
    StatusCode WriteDirectAt(std::uint8_t a, std::span<const std::uint8_t> data);
    StatusCode ReadDirectAt(std::uint8_t a, std::span<std::uint8_t> out);

    enum class Kind { Read, Write };
    // A chain of operations joined by repeated STARTs with one STOP at the end,
    // reported once: Read All and Write All of whole register sets.
    // beforeReport runs after the STOP and before the code is reported: a read
    // shows its value there, so whatever the new value starts is reported first.
    StatusCode chain(Kind kind, const std::function<void(Transaction&)>& body,
                     const std::function<void(StatusCode)>& beforeReport = {});

private:
    StatusCode finish(Kind kind, StatusCode code);
    // A read whose bytes reach out only when it succeeded.
    StatusCode readInto(std::span<std::uint8_t> out,
                        const std::function<void(Transaction&, std::span<std::uint8_t>)>& body);

    I2CAdapter& adapter_;
    Reporter report_;
    AddressSource address_;
    AccessOptions options_;
};

}  // namespace tw

#pragma once
// One thing that happened on the bus, and how the program writes it down:
//   S, Sr       START, repeated START        S(08)   START that failed with code 08
//   A0          byte written, acknowledged   A0*     byte written, not acknowledged
//   [3C+]       byte read, master ACK        [3C]    byte read, master NACK (last)
//   P           STOP
// The test adapter, the bus monitor and its text files all use this notation.
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

struct BusEvent {
    enum class Kind : std::uint8_t { Start, RepeatedStart, Write, Read, Stop };
    Kind kind;
    // Start: the code it returned (0 = issued). Write: the byte. Read: the byte.
    std::uint8_t value = 0;
    // Write: the slave acknowledged. Read: the master acknowledged (not the last byte).
    bool ack = true;
    // Start: the code it returned; 0 when the START was issued.
    std::uint8_t code = 0;
};

[[nodiscard]] std::string hexByte(std::uint8_t value);
// The event in the notation above.
[[nodiscard]] std::string eventText(const BusEvent& event);
void appendEventText(std::string& text, const BusEvent& event);

}  // namespace tw

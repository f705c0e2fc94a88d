#pragma once
// The DB-25 pins of a PC parallel port that carry signals, with the register bit
// behind each. The port inverts four of them between register and pin: Busy on
// the status side, Strobe, AutoFeed and SelectIn on the control side. This table
// is the one place those inversions are known; everything above it speaks of pin
// levels.
#include <array>
#include <cstdint>
#include <string_view>

namespace tw::parport {

enum class PortRegister { Data, Status, Control };

struct PortPin {
    int number;  // DB-25 pin
    PortRegister reg;
    int bit;
    bool invertedByPort;  // register bit 1 puts the pin low
    std::string_view name;
};

inline constexpr std::array<PortPin, 17> kPortPins{{
    {1, PortRegister::Control, 0, true, "Strobe"},
    {2, PortRegister::Data, 0, false, "D0"},
    {3, PortRegister::Data, 1, false, "D1"},
    {4, PortRegister::Data, 2, false, "D2"},
    {5, PortRegister::Data, 3, false, "D3"},
    {6, PortRegister::Data, 4, false, "D4"},
    {7, PortRegister::Data, 5, false, "D5"},
    {8, PortRegister::Data, 6, false, "D6"},
    {9, PortRegister::Data, 7, false, "D7"},
    {10, PortRegister::Status, 6, false, "nAck"},
    {11, PortRegister::Status, 7, true, "Busy"},
    {12, PortRegister::Status, 5, false, "PaperOut"},
    {13, PortRegister::Status, 4, false, "Select"},
    {14, PortRegister::Control, 1, true, "AutoFeed"},
    {15, PortRegister::Status, 3, false, "nError"},
    {16, PortRegister::Control, 2, false, "nInit"},
    {17, PortRegister::Control, 3, true, "SelectIn"},
}};

// nullptr for a ground pin (18 to 25) or a number that is no pin at all.
[[nodiscard]] const PortPin* findPortPin(int number);

// Pin levels -> register bits and back, for the pins of one register.
[[nodiscard]] constexpr std::uint8_t registerBitFor(const PortPin& pin, bool high)
{
    return (high != pin.invertedByPort) ? static_cast<std::uint8_t>(1u << pin.bit) : std::uint8_t{0};
}
[[nodiscard]] constexpr bool pinHighIn(const PortPin& pin, std::uint8_t registerValue)
{
    return (((registerValue >> pin.bit) & 1) != 0) != pin.invertedByPort;
}

}  // namespace tw::parport

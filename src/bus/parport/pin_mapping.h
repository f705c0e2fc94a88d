#pragma once
// How an adapter is wired to the port, as data: which pin pulls each bus line
// low, which pin reads it back, and the two trigger lines. Levels here are pin
// levels; the port's own inversions are port_pins.h's business.
#include <span>
#include <string_view>
#include <vector>

namespace tw::parport {

struct OutputPin {
    int pin = 0;
    // For a bus line: the adapter's driver inverts, so a high pin pulls the line
    // low. For the trigger output: a high pin is a low trigger level.
    bool inverted = false;
};

struct InputPin {
    int pin = 0;
    bool inverted = false;  // the pin reads low while its line is high
};

struct PinMapping {
    std::string_view name;  // what the Options menu shows and the settings store
    std::string_view description;
    OutputPin sclOut;
    OutputPin sdaOut;
    InputPin sclIn;
    InputPin sdaIn;
    OutputPin triggerOut;
    InputPin triggerIn;
};

// The settings key under which the chosen mapping's name is kept.
inline constexpr std::string_view kPinMappingSettingsKey = "parport/pinMapping";

[[nodiscard]] std::span<const PinMapping> pinMappings();
[[nodiscard]] std::vector<std::string_view> pinMappingNames();
// nullptr for a name no mapping has.
[[nodiscard]] const PinMapping* findPinMapping(std::string_view name);
[[nodiscard]] const PinMapping& defaultPinMapping();

}  // namespace tw::parport

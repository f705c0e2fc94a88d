/*
 * Holds the two known adapter wirings in a fixed constexpr table and answers lookups against it.
 * Names are compared exactly, and the first entry is the default. Every pointer, span and view
 * handed out refers into that static table, so each stays valid for the program's whole run.
 */
#include "bus/parport/pin_mapping.h"

#include <array>

namespace tw::parport {

namespace {

// Two common open-collector adapters. Data lines that carry no signal are kept
// high, since small adapters draw their supply from them.
constexpr std::array<PinMapping, 2> kMappings{{
    {
        "D0/D1",
        "Non-inverting open-collector buffers: SCL out on D0 (pin 2), SDA out on D1 (pin 3), "
        "SDA in on Select (pin 13), SCL in on nError (pin 15); trigger out on AutoFeed (pin 14), "
        "trigger in on Busy (pin 11).",
        {2, false},
        {3, false},
        {15, false},
        {13, false},
        {14, false},
        {11, false},
    },
    {
        "D7/SelectIn",
        "SDA out on D7 (pin 9) through an inverting driver, SCL out on SelectIn (pin 17), "
        "SDA in on Busy (pin 11), SCL in on nError (pin 15); trigger out on D0 (pin 2), "
        "trigger in on nAck (pin 10).",
        {17, false},
        {9, true},
        {15, false},
        {11, false},
        {2, false},
        {10, false},
    },
}};

}  // namespace

std::span<const PinMapping> pinMappings()
{
    return kMappings;
}

std::vector<std::string_view> pinMappingNames()
{
    std::vector<std::string_view> names;
    // The names keep the table order, so entry i matches pinMappings()[i].
    names.reserve(kMappings.size());
    for (const PinMapping& mapping : kMappings)
        names.push_back(mapping.name);
    return names;
}

const PinMapping* findPinMapping(std::string_view name)
{
    for (const PinMapping& mapping : kMappings)
        if (mapping.name == name)
            return &mapping;
    return nullptr;
}

const PinMapping& defaultPinMapping()
{
    // The first entry is D0/D1, which a new ParportAdapter uses until selectPinMapping picks
    // another.
    return kMappings.front();
}

}  // namespace tw::parport

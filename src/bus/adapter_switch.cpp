/*
 * Records named adapters in the order added; selecting one by name points the switch at it and
 * hands it the switch's current port base and frequency.
 */
#include "bus/adapter_switch.h"

namespace tw {

void AdapterSwitch::add(std::string name, std::string caption, I2CAdapter* adapter)
{
    entries_.push_back({std::move(name), std::move(caption), adapter});
}

bool AdapterSwitch::select(const std::string& name)
{
    // A name added twice always selects its first entry, as the loop returns at the first match.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) {
            current_ = i;
            // The newly chosen adapter starts where the program stands.
            active().setPortBase(PortBase());
            active().setFrequencyKHz(FrequencyKHz());
            return true;
        }
    return false;
}

}  // namespace tw

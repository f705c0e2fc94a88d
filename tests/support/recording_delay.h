#pragma once
// A bus delay that returns at once and writes down what was asked; a test can
// let simulated time pass with it.
#include <functional>
#include <vector>

#include "bus/bus_delay.h"

namespace tw::test {

class RecordingDelay : public BusDelay {
public:
    std::vector<std::int32_t> requests;
    std::function<void(std::int32_t)> onDelay;
    void I2CDelay(std::int32_t micros) override
    {
        requests.push_back(micros);
        if (onDelay)
            onDelay(micros);
    }
};

}  // namespace tw::test

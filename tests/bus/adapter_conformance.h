#pragma once
// One conformance suite for every I2CAdapter: each adapter is wired to a bus with
// a 24C02 at 0xA0 and must give the same transcripts. An adapter joins the suite
// with one AdapterRig factory and one INSTANTIATE_TEST_SUITE_P line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "bus/i2c_adapter.h"

namespace tw::test {

struct AdapterRig {
    std::shared_ptr<I2CAdapter> adapter;  // already on the port where the adapter answers
    std::function<void(int micros)> elapse;  // lets simulated time pass
    std::function<void(bool sda, bool scl)> holdLinesLow;
    // False for an adapter that moves only whole messages: the tests of single
    // bus operations (a START without its STOP, one byte read) do not apply.
    bool byteLevel = true;
};

struct RigFactory {
    std::string name;
    std::function<AdapterRig()> make;
};

inline void PrintTo(const RigFactory& rig, std::ostream* os)
{
    *os << rig.name;
}

class AdapterConformance : public ::testing::TestWithParam<RigFactory> {};

}  // namespace tw::test

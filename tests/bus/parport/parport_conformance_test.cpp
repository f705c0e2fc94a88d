// The conformance suite on the parallel-port path, once per adapter wiring.
#include "bus/adapter_conformance.h"
#include "parport_bench.h"

namespace tw::parport::test {
namespace {

using tw::test::AdapterConformance;
using tw::test::RigFactory;

// The aliasing shared_ptr points at the adapter but keeps the whole bench alive. The two lambdas
// also hold the bench: one advances simulated time by a number of microseconds, the other holds
// the lines low.
tw::test::AdapterRig benchRig(std::string_view mapping, BoardWiring wiring)
{
    auto bench = std::make_shared<ParportBench>(mapping, wiring);
    return {std::shared_ptr<I2CAdapter>(bench, &bench->adapter),
            [bench](int micros) { bench->time->advance(std::chrono::microseconds(micros)); },
            [bench](bool sda, bool scl) { bench->holdLow(sda, scl); }};
}

// The suite runs once per wiring, and each run is named by its RigFactory's name.
INSTANTIATE_TEST_SUITE_P(Parport, AdapterConformance,
                         ::testing::Values(RigFactory{"D0D1", [] { return benchRig("D0/D1", kD0D1Board); }},
                                           RigFactory{"D7SelectIn",
                                                      [] { return benchRig("D7/SelectIn", kD7SelectInBoard); }}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::parport::test

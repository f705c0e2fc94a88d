#pragma once
// The bus a tarnwick-cli command works on: the simulated board (the one the
// program keeps in its settings), the parallel-port adapter on the port and at
// the clock the command line asks for, or a bus the kernel drives (/dev/i2c-N).
#include <QString>
#include <memory>
#include <optional>

#include "bus/i2c_adapter.h"
#include "cli/cli_args.h"

namespace tw::sim {
class EepromKeeper;
class SimulatedAdapter;
}
namespace tw::parport {
class ParportAdapter;
}
namespace tw::i2cdev {
class I2cDevAdapter;
class KernelI2c;
}  // namespace tw::i2cdev

namespace tw::cli {

struct BusArgs {
    AdapterArg adapter;
    std::optional<PortArg> port;  // nothing: the first port where the adapter answers
    int frequencyKHz = 100;
    bool freshBoard = false;
};

class CliBus {
public:
    // Keeps what the simulated EEPROMs hold for the next run.
    ~CliBus();
    CliBus(const CliBus&) = delete;
    CliBus& operator=(const CliBus&) = delete;

    // Opens the adapter and selects its port. On failure: nothing, and code
    // holds the status code, message what to tell the user. A kernel bus is
    // reached through kernel (the running kernel's when null).
    [[nodiscard]] static std::unique_ptr<CliBus> open(const BusArgs& args, StatusCode& code, QString& message,
                                                      i2cdev::KernelI2c* kernel = nullptr);

    [[nodiscard]] I2CAdapter& adapter() const { return *adapter_; }
    // The simulated board, or null on a real adapter.
    [[nodiscard]] sim::SimulatedAdapter* simulated() const { return simulated_.get(); }
    // Puts a chip model on the simulated board as its window would (nothing
    // happens on a real adapter, where the chip is whatever is wired up).
    void plugIn(const QString& model, std::uint8_t address);

private:
    CliBus();

    std::unique_ptr<sim::SimulatedAdapter> simulated_;
    std::unique_ptr<sim::EepromKeeper> keeper_;
    std::unique_ptr<parport::ParportAdapter> parport_;
    std::unique_ptr<i2cdev::I2cDevAdapter> i2cdev_;
    I2CAdapter* adapter_ = nullptr;
};

// "tarnwick-cli: Address not acknowledged (status 1)": a code's text as the
// status panel shows it, for standard error.
[[nodiscard]] QString statusMessage(StatusCode code, bool adapterPresent);

}  // namespace tw::cli

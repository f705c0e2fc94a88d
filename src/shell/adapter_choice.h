#pragma once
// The program's adapters: the simulated bus (the default), the parallel-port
// adapter through Linux ppdev and every bus the kernel offers as /dev/i2c-N,
// with the choice and the wiring kept in the settings.
#include <memory>
#include <vector>

#include "bus/adapter_switch.h"
#include "services/app_context.h"

namespace tw {

namespace parport {
class ParportAdapter;
}
namespace i2cdev {
class I2cDevAdapter;
class KernelI2c;
}  // namespace i2cdev

// Adds one adapter per bus under /sys/class/i2c-adapter to the switch, named
// "i2cdev-N" and captioned by the kernel's name of the bus; writes to the SPD
// EEPROMs of a PC's SMBus are confirmed through the prompter, once a run.
[[nodiscard]] std::vector<std::unique_ptr<i2cdev::I2cDevAdapter>> addKernelBuses(AdapterSwitch& adapters,
                                                                                 i2cdev::KernelI2c& kernel,
                                                                                 Prompter& prompter);

class ProgramAdapters : public AdapterChoice {
public:
    static constexpr const char* kAdapterKey = "adapter";

    // parport may be null (then its wiring menu stays empty).
    ProgramAdapters(AdapterSwitch& adapters, parport::ParportAdapter* parport);
    // Applies what the settings hold.
    void restore();

    QList<Option> adapters() const override;
    QString currentAdapter() const override;
    bool selectAdapter(const QString& name) override;
    QStringList wirings() const override;
    QString currentWiring() const override;
    bool selectWiring(const QString& name) override;

private:
    AdapterSwitch& adapters_;
    parport::ParportAdapter* parport_;
};

}  // namespace tw

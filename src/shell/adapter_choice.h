#pragma once
// The program's adapters: the simulated bus (the default) and the parallel-port
// adapter through Linux ppdev, with the choice and the wiring kept in the settings.
#include "bus/adapter_switch.h"
#include "services/app_context.h"

namespace tw {

namespace parport {
class ParportAdapter;
}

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

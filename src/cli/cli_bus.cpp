/*
 * Builds the one adapter a command uses and owns it. open picks the simulated, kernel or
 * parallel-port adapter from BusArgs and opens its driver. For an adapter without a device name it
 * then chooses and checks the port base before setting the clock. adapter_ points at whichever of
 * the three owned adapters was made, so it lives exactly as long as the CliBus. Only the simulated
 * board gets an EepromKeeper, and the destructor saves through it.
 */
#include "cli/cli_bus.h"

#include <QSettings>
#include <cstdio>

#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/parport/parport_adapter.h"
#include "bus/sim/board_store.h"
#include "bus/sim/eeprom_keeper.h"
#include "bus/sim/simulated_adapter.h"
#include "services/status_table.h"

namespace tw::cli {

CliBus::CliBus() = default;

CliBus::~CliBus()
{
    QString error;
    // keeper_ exists only for the simulated board. A failed save goes to standard error, since a
    // destructor cannot return it.
    if (keeper_ && !keeper_->save(*simulated_, &error))
        std::fprintf(stderr, "tarnwick-cli: the simulated EEPROM contents were not kept: %s\n", qPrintable(error));
}

std::unique_ptr<CliBus> CliBus::open(const BusArgs& args, StatusCode& code, QString& message,
                                     i2cdev::KernelI2c* kernel)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<CliBus> bus(new CliBus);
    if (args.adapter.kind == AdapterArg::Kind::Simulated) {
        bus->simulated_ = std::make_unique<sim::SimulatedAdapter>();
        bus->keeper_ = std::make_unique<sim::EepromKeeper>(sim::EepromKeeper::defaultFolder());
        // The keeper is attached and the stored board restored first, so the powerOn under
        // --fresh-board then starts those chips from power-on.
        bus->keeper_->attach(*bus->simulated_);
        sim::restoreStoredBoard(*bus->simulated_);
        if (args.freshBoard)
            bus->simulated_->powerOn();
        bus->adapter_ = bus->simulated_.get();
    } else if (args.adapter.kind == AdapterArg::Kind::I2cDev) {
        // A caller can pass its own KernelI2c; otherwise the running system's is used.
        i2cdev::KernelI2c& system = kernel ? *kernel : i2cdev::systemKernel();
        bus->i2cdev_ = std::make_unique<i2cdev::I2cDevAdapter>(args.adapter.bus, system);
        // Its name marks a PC's SMBus; with nobody to ask, a write to the
        // memory modules' SPD EEPROMs there is refused (status 28).
        for (const i2cdev::BusInfo& info : i2cdev::listBuses(system))
            if (info.number == args.adapter.bus)
                bus->i2cdev_->setBusName(info.name);
        bus->adapter_ = bus->i2cdev_.get();
    } else {
        bus->parport_ = std::make_unique<parport::ParportAdapter>();
        QString wiring = args.adapter.wiring;
        // An empty wiring falls back to the one kept in the settings. If that is empty too, no
        // mapping is selected and the adapter keeps its own; a name that is not found is passed
        // over as well, because the result is dropped.
        if (wiring.isEmpty()) {
            const auto key = parport::kPinMappingSettingsKey;
            wiring = QSettings().value(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()))).toString();
        }
        if (!wiring.isEmpty())
            (void)bus->parport_->selectPinMapping(wiring.toStdString());
        bus->adapter_ = bus->parport_.get();
    }
    I2CAdapter& adapter = *bus->adapter_;
    code = adapter.OpenPortDriver();
    if (code != Status::Ok) {
        message = statusMessage(code, false);
        if (const std::string detail = adapter.lastErrorDetail(); !detail.empty())
            message += QStringLiteral(": ") + QString::fromStdString(detail);
        return nullptr;
    }
    // A kernel bus has no port to choose, and the kernel sets its clock.
    if (!adapter.deviceName().empty())
        return bus;
    const auto bases = adapter.LptBase();
    std::optional<std::uint16_t> base;
    if (args.port && args.port->base) {
        base = args.port->base;
    } else if (args.port) {
        // A chosen LPT slot uses whatever base the adapter lists there, possibly 0, which the
        // check below turns into the no-adapter failure.
        base = bases[static_cast<std::size_t>(*args.port->lptIndex)];
    } else {
        // Without --port, the first non-zero base where the adapter answers is taken.
        for (std::uint16_t b : bases)
            if (b != 0 && adapter.DetectAdapter(b)) {
                base = b;
                break;
            }
    }
    // Every base, given or found, must pass DetectAdapter here, so a found base is probed twice.
    // The message names the base only when there is a non-zero one.
    if (!base || *base == 0 || !adapter.DetectAdapter(*base)) {
        code = Status::HardwareNotDetected;
        message = base && *base != 0
            ? QStringLiteral("no adapter answers at port %1").arg(hexText(*base, 3))
            : QStringLiteral("no adapter answers on any port");
        return nullptr;
    }
    adapter.setPortBase(*base);
    adapter.setFrequencyKHz(args.frequencyKHz);
    return bus;
}

void CliBus::plugIn(const QString& model, std::uint8_t address)
{
    if (simulated_)
        (void)simulated_->plugInForWindow(model.toStdString(), address);
}

QString statusMessage(StatusCode code, bool adapterPresent)
{
    const auto text = statusText(code, false, adapterPresent);
    // A code with no known text gives just "status N".
    return text ? QStringLiteral("%1 (status %2)").arg(text->text).arg(code) : QStringLiteral("status %1").arg(code);
}

}  // namespace tw::cli

/*
 * Links the adapter switch to the menus. addKernelBuses registers one adapter per kernel I²C bus,
 * and ProgramAdapters lists, selects and remembers the adapter and the parallel-port wiring
 * through QSettings. restore applies the stored choices once the switch has been filled. Each
 * successful selection writes its setting back, so a name the switch refuses is never stored.
 */
#include "shell/adapter_choice.h"

#include <QSettings>

#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/parport/parport_adapter.h"
#include "services/prompter.h"

namespace tw {

std::vector<std::unique_ptr<i2cdev::I2cDevAdapter>> addKernelBuses(AdapterSwitch& adapters, i2cdev::KernelI2c& kernel,
                                                                   Prompter& prompter)
{
    // The returned vector owns the bus adapters, while the switch keeps only raw pointers to them;
    // the caller must keep the vector alive for as long as the switch may use them.
    std::vector<std::unique_ptr<i2cdev::I2cDevAdapter>> buses;
    for (const i2cdev::BusInfo& info : i2cdev::listBuses(kernel)) {
        auto bus = std::make_unique<i2cdev::I2cDevAdapter>(info.number, kernel);
        bus->setBusName(info.name);
        // The prompter is captured by reference and must outlive every bus; only an explicit Yes
        // confirms the write.
        bus->setConfirm([&prompter](const std::string& question) {
            return prompter.ask(nullptr, QMessageBox::Warning, QStringLiteral("SPD EEPROM"),
                                QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No)
                   == QMessageBox::Yes;
        });
        adapters.add("i2cdev-" + std::to_string(info.number),
                     "I²C bus " + std::to_string(info.number) + ": " + info.name + " (Linux i2c-dev)", bus.get());
        buses.push_back(std::move(bus));
    }
    return buses;
}

ProgramAdapters::ProgramAdapters(AdapterSwitch& adapters, parport::ParportAdapter* parport)
    : adapters_(adapters), parport_(parport)
{
}

void ProgramAdapters::restore()
{
    QSettings settings;
    // The wiring is applied before the adapter is selected; the result of selectPinMapping is
    // discarded, so a stored wiring it refuses is simply skipped.
    if (parport_) {
        const QString wiring =
            settings.value(QString::fromLatin1(parport::kPinMappingSettingsKey.data(),
                                               static_cast<qsizetype>(parport::kPinMappingSettingsKey.size())))
                .toString();
        if (!wiring.isEmpty())
            (void)parport_->selectPinMapping(wiring.toStdString());
    }
    const QString adapter = settings.value(QString::fromLatin1(kAdapterKey)).toString();
    // The result of select is not checked here, so a stored name the switch refuses raises no
    // error.
    if (!adapter.isEmpty())
        adapters_.select(adapter.toStdString());
}

QList<AdapterChoice::Option> ProgramAdapters::adapters() const
{
    QList<Option> options;
    for (const auto& entry : adapters_.entries())
        options.append({QString::fromStdString(entry.name), QString::fromStdString(entry.caption)});
    return options;
}

QString ProgramAdapters::currentAdapter() const
{
    return QString::fromStdString(adapters_.current());
}

bool ProgramAdapters::selectAdapter(const QString& name)
{
    if (!adapters_.select(name.toStdString()))
        return false;
    QSettings().setValue(QString::fromLatin1(kAdapterKey), name);
    return true;
}

QStringList ProgramAdapters::wirings() const
{
    QStringList names;
    // The list is filled only while the parallel-port adapter is the active one, which is found by
    // comparing addresses.
    if (parport_ && &adapters_.active() == parport_)
        for (std::string_view name : parport::pinMappingNames())
            names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

QString ProgramAdapters::currentWiring() const
{
    if (!parport_)
        return {};
    // Unlike wirings, this reports the mapping name whenever a parallel port exists, even while
    // another adapter is active.
    return QString::fromStdString(std::string(parport_->pinMapping().name));
}

bool ProgramAdapters::selectWiring(const QString& name)
{
    if (!parport_ || !parport_->selectPinMapping(name.toStdString()))
        return false;
    QSettings().setValue(QString::fromLatin1(parport::kPinMappingSettingsKey.data(),
                                             static_cast<qsizetype>(parport::kPinMappingSettingsKey.size())),
                         name);
    return true;
}

}  // namespace tw

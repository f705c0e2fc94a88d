/*
 * Keeps each simulated serial EEPROM's bytes in a file named from its model and address. attach()
 * loads the images into the chips already on the board and into every one made later, and records
 * each loaded image in onDisk_. save() writes only the images that differ from that record, and
 * records what it wrote. A board power-on calls forget(), which deletes the files and clears the
 * record, so parts made after it find no image.
 */
#include "bus/sim/eeprom_keeper.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>

#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "formats/file_io.h"

namespace tw::sim {

EepromKeeper::EepromKeeper(QString folder) : folder_(std::move(folder)) {}

QString EepromKeeper::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/simulated-eeproms");
}

QString EepromKeeper::fileFor(const std::string& model, std::uint8_t address) const
{
    return QStringLiteral("%1/%2@%3.bin")
        .arg(folder_, QString::fromStdString(model), QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper());
}

void EepromKeeper::attach(SimulatedAdapter& adapter)
{
    // The same lambda serves the chips present now and the callback for later ones; chips that are
    // not SerialEeproms are skipped.
    auto restore = [this](const std::string& model, std::uint8_t address, SimChip& chip) {
        auto* eeprom = dynamic_cast<SerialEeprom*>(&chip);
        if (!eeprom)
            return;
        const QString path = fileFor(model, address);
        const auto bytes = readWholeFile(path);
        // A file of another size is no image of this part: it starts erased.
        if (!bytes || static_cast<std::size_t>(bytes->size()) != eeprom->memory().size())
            return;
        std::copy(bytes->begin(), bytes->end(), eeprom->memory().begin());
        // Recording the loaded image lets save() skip a part that was never changed.
        onDisk_[path] = eeprom->memory();
    };
    adapter.forEachChip(restore);
    adapter.setOnChipMade(restore);
    adapter.setOnPowerOn([this] { forget(); });
}

bool EepromKeeper::save(const SimulatedAdapter& adapter, QString* error)
{
    bool ok = true;
    adapter.forEachChip([&](const std::string& model, std::uint8_t address, SimChip& chip) {
        const auto* eeprom = dynamic_cast<const SerialEeprom*>(&chip);
        if (!eeprom)
            return;
        const QString path = fileFor(model, address);
        const auto& memory = eeprom->memory();
        const auto kept = onDisk_.find(path);
        const bool erased = std::all_of(memory.begin(), memory.end(), [](std::uint8_t b) { return b == 0xFF; });
        // With a record, the file is rewritten only if the memory differs from it; without one, an
        // all-0xFF part is skipped, so an untouched part creates no file.
        if (kept != onDisk_.end() ? kept->second == memory : erased)
            return;
        QDir().mkpath(folder_);
        const FileResult saved =
            saveWholeFile(path, QByteArray(reinterpret_cast<const char*>(memory.data()), static_cast<qsizetype>(memory.size())));
        // On failure onDisk_ is left alone, so the next save tries again; the remaining chips are
        // still saved, and error keeps the last failure.
        if (!saved.ok) {
            ok = false;
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, saved.error);
            return;
        }
        onDisk_[path] = memory;
    });
    return ok;
}

void EepromKeeper::forget()
{
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.bin")}, QDir::Files))
        QFile::remove(QDir(folder_).filePath(name));
    onDisk_.clear();
}

}  // namespace tw::sim

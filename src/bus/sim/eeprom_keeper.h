#pragma once
// The simulated board's serial EEPROMs keep their contents between runs, as real
// ones do: each part's bytes are a file "24C256@A0.bin" (the raw image) in a
// folder of the user's data folder, read back whenever a part of that model is
// put at that address again. The program and tarnwick-cli share the folder.
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tw::sim {

class SimulatedAdapter;

class EepromKeeper {
public:
    // folder: where the images live; the program's is defaultFolder().
    explicit EepromKeeper(QString folder);
    // <user data folder>/simulated-eeproms
    [[nodiscard]] static QString defaultFolder();

    // Fills the EEPROMs on the board now, and every one made later, with their
    // kept contents; a power-on of the board forgets them.
    void attach(SimulatedAdapter& adapter);
    // Writes the contents of every EEPROM of the board that changed since it
    // was read or written. False, with the reason, when a file could not be saved.
    bool save(const SimulatedAdapter& adapter, QString* error = nullptr);
    // Removes every kept image: the next parts start erased.
    void forget();

    [[nodiscard]] QString fileFor(const std::string& model, std::uint8_t address) const;

private:
    QString folder_;
    // The contents each file holds, as last read or written.
    std::map<QString, std::vector<std::uint8_t>> onDisk_;
};

}  // namespace tw::sim

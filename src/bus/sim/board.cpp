/*
 * Builds the table of simulated chip models once, as names, summaries and factories. Each factory
 * makes a fresh chip at the address it is given. Small helpers turn a chip family and its
 * parameters into one entry. Lookups search the table by name. occupiedAddresses probes a
 * throwaway chip with every even address byte to learn which addresses a placement claims.
 * defaultBoard lists the placements the bus starts with.
 */
#include "bus/sim/board.h"

#include "bus/sim/bus_mux.h"
#include "bus/sim/io_expander.h"
#include "bus/sim/led_driver.h"
#include "bus/sim/lm75a.h"
#include "bus/sim/ne1617.h"
#include "bus/sim/nv_register.h"
#include "bus/sim/pcf8583.h"
#include "bus/sim/pck2001.h"
#include "bus/sim/quasi_port.h"
#include "bus/sim/saa1064.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/static_ram.h"

namespace tw::sim {

namespace {

ChipModel eeprom(const char* name, int size, int page, int wordBytes)
{
    // The factory captures size, page and wordBytes by value, so every chip it makes gets this
    // geometry. wordBytes is 1 up to the 24C16 and 2 above it in the table.
    return {name, "serial EEPROM",
            [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<SerialEeprom>(address, EepromGeometry{size, page, wordBytes, 5000});
            }};
}

ChipModel expander(const ExpanderProfile& profile)
{
    // The factory keeps a reference to the profile, so the profile passed in must live as long as
    // the catalog.
    return {profile.name, "I/O expander", [&profile](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<IoExpander>(address, profile);
            }};
}

ChipModel quasi(const char* name, int ports)
{
    // name is a captured pointer; the string literals passed in the table live for the whole
    // program.
    return {name, "quasi-bidirectional I/O port", [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<QuasiExpander>(address, ports, name);
            }};
}

ChipModel mux(const MuxProfile& profile)
{
    return {profile.name, profile.summary, [&profile](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<BusMux>(address, profile);
            }};
}

ChipModel latch(const char* name, int bits)
{
    return {name, "non-volatile data latch", [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<NvDataLatch>(address, bits, name);
            }};
}

ChipModel nvRegisters(const char* name, int registers)
{
    return {name, "non-volatile registers and MUX_IN", [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<NvMuxRegisters>(address, registers, name);
            }};
}

ChipModel clockBuffer(const char* name, bool mobile)
{
    return {name, "clock buffer", [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<Pck2001>(address, mobile);
            }};
}

ChipModel clockCalendar(const char* name, Pcf8583::Part part)
{
    return {name, "clock/calendar", [=](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<Pcf8583>(address, part);
            }};
}

ChipModel ledDriver(const char* name)
{
    const LedChip& chip = *findLedChip(name);
    // The summary is fixed from the chip's blinker flag when the entry is built; the factory keeps
    // a reference to the chip entry.
    return {name, chip.blinker ? "LED blinker" : "LED dimmer",
            [&chip](std::uint8_t address) -> std::unique_ptr<SimChip> {
                return std::make_unique<LedDriver>(address, chip);
            }};
}

std::vector<ChipModel> makeCatalog()
{
    // The order here is the order findChipModel searches and the order the catalog is listed in.
    // LED drivers and multiplexers follow at the end.
    std::vector<ChipModel> catalog{
        eeprom("24C02", 256, 8, 1),
        // The other sizes of the EEPROM windows. Up to 2 KB the block number
        // travels in the slave address, so a 24C16 answers at eight addresses.
        eeprom("24C00", 16, 1, 1),
        eeprom("24C01", 128, 8, 1),
        eeprom("24C04", 512, 16, 1),
        eeprom("24C08", 1024, 16, 1),
        eeprom("24C16", 2048, 16, 1),
        eeprom("24C32", 4096, 32, 2),
        eeprom("24C64", 8192, 32, 2),
        eeprom("24C128", 16384, 64, 2),
        eeprom("24C256", 32768, 64, 2),
        eeprom("24C512", 65536, 128, 2),
        expander(pca9554Profile()),
        expander(pca9556Profile()),
        expander(pca9555Profile()),
        {"PCF8570", "256-byte static RAM",
         [](std::uint8_t address) -> std::unique_ptr<SimChip> { return std::make_unique<StaticRam>(address); }},
        // Placed at its port's address; its EEPROM answers 0x80 above it.
        {"PCA9500", "8-bit port and 256-byte EEPROM",
         [](std::uint8_t address) -> std::unique_ptr<SimChip> { return std::make_unique<Pca9500>(address); }},
        quasi("PCF8574", 1),
        quasi("PCF8574A", 1),
        quasi("PCF8575", 2),
        latch("PCA8550", 5),
        latch("PCA9559", 6),
        nvRegisters("PCA9560", 2),
        nvRegisters("PCA9561", 4),
        {"SAA1064", "4-digit LED driver",
         [](std::uint8_t address) -> std::unique_ptr<SimChip> { return std::make_unique<Saa1064>(address); }},
        clockBuffer("PCK2001", false),
        clockBuffer("PCK2001M", true),
        {"LM75A", "temperature sensor",
         [](std::uint8_t address) -> std::unique_ptr<SimChip> { return std::make_unique<Lm75a>(address); }},
        {"NE1617", "temperature monitor",
         [](std::uint8_t address) -> std::unique_ptr<SimChip> { return std::make_unique<Ne1617>(address); }},
        clockCalendar("PCF8583", Pcf8583::Part::PCF8583),
        clockCalendar("PCF8593", Pcf8583::Part::PCF8593),
    };
    // Each of these names is looked up in the LED chip table when its entry is built.
    for (const char* name : {"PCA9530", "PCA9531", "PCA9532", "PCA9533", "PCA9550", "PCA9551", "PCA9552", "PCA9553"})
        catalog.push_back(ledDriver(name));
    // muxProfiles() returns a function-local static, so the references the mux factories hold stay
    // valid.
    for (const MuxProfile& profile : muxProfiles())
        catalog.push_back(mux(profile));
    return catalog;
}

}  // namespace

const std::vector<ChipModel>& chipCatalog()
{
    // Built on the first call only; initialisation of a function-local static happens once even
    // with several threads.
    static const std::vector<ChipModel> catalog = makeCatalog();
    return catalog;
}

const ChipModel* findChipModel(const std::string& name)
{
    // The first model with a matching name wins; an unknown name gives nullptr.
    for (const auto& model : chipCatalog())
        if (model.name == name)
            return &model;
    return nullptr;
}

std::vector<std::uint8_t> occupiedAddresses(const std::string& model, std::uint8_t address)
{
    std::vector<std::uint8_t> answers;
    const ChipModel* found = findChipModel(model);
    // An unknown model yields an empty list, so findOverlap sees it take no address.
    if (!found)
        return answers;
    // A fresh chip of the model, asked the way the bus asks it after a START.
    const auto chip = found->make(address);
    // Only even bytes, the write addresses, are offered. onStart before each one clears the
    // previous address, so a 24C16 at 0xA0 gives eight entries, 0xA0 to 0xAE.
    for (int a = 0; a < 256; a += 2) {
        chip->onStart();
        if (chip->onAddress(static_cast<std::uint8_t>(a)))
            answers.push_back(static_cast<std::uint8_t>(a));
    }
    return answers;
}

BoardDescription defaultBoard()
{
    BoardDescription board;
    // The four placements answer at distinct addresses; the two PCA9554 differ only by address.
    board.chips = {
        {"24C02", 0xA0},
        {"PCA9554", 0x40},
        {"PCA9554", 0xE0},
        {"PCA9555", 0xE8},
    };
    // The PCA9556, PCF8570 and PCA9500 come when their windows open (their
    // addresses would stand in the way of the EEPROM sizes otherwise).
    return board;
}

}  // namespace tw::sim

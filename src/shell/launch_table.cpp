/*
 * Turns the Device menu into a fixed table of launch rows and looks up window factories by class
 * name. The frame walks the rows three times: it builds the Device submenus and items from them,
 * it finds the row for a clicked item name, and it builds the scan dialog's address book. The
 * registry's map of class names to factories decides which rows can open a window. A row whose
 * class is not registered can still be listed. It simply has no window to create.
 */
#include "shell/launch_table.h"

#include <array>

namespace tw {

namespace {

// Short aliases for the launch rule, so each row fits on one line. S means one shared window per
// window class. N means a fresh window on every click.
constexpr Launch S = Launch::Single;
constexpr Launch N = Launch::NewInstance;

// Row order matters. Submenus appear in the order their titles first occur, and items appear in
// row order. Several rows share one handler and one window class; they open the same window, which
// tells them apart by the item name. Item names must stay unique, because the frame's launch()
// scans the whole table with no early exit and takes the last row whose name matches.
constexpr std::array kItems{
    LaunchItem{"Clock Buffers", "mnuPCK2001", "PCK2001", "mnuPCK2001MClick", "TfrmPCK2001", S},
    LaunchItem{"Clock Buffers", "mnuPCK2001M", "PCK2001M", "mnuPCK2001MClick", "TfrmPCK2001", S},
    LaunchItem{"EEPROM", "mnu16Byte", "16 x 8 (128 bit)", "mnu16BClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu1K", "128 x 8 (1K)", "mnu1KClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu2K", "256 x 8 (2K)", "mnu2KClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu4K", "512 x 8 (4K)", "mnu4KClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu8K", "1K x 8 (8K)", "mnu8KClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu16K", "2K x 8 (16K)", "mnu16KClick", "TfrmSmallEE", N},
    LaunchItem{"EEPROM", "mnu4Kx8", "4K x 8 (32K)", "mnu4Kx8Click", "TfrmEEPROM", N},
    LaunchItem{"EEPROM", "mnu8Kx8", "8K x 8 (64K)", "mnu8Kx8Click", "TfrmEEPROM", N},
    LaunchItem{"EEPROM", "mnu16Kx8", "16K x 8 (128K)", "mnu16Kx8Click", "TfrmEEPROM", N},
    LaunchItem{"EEPROM", "mnu32Kx8", "32K x 8 (256K)", "mnu32Kx8Click", "TfrmEEPROM", N},
    LaunchItem{"EEPROM", "mnu64Kx8", "64K x 8 (512K)", "mnu64Kx8Click", "TfrmEEPROM", N},
    LaunchItem{"I/O Expanders", "mnuPTN3500", "PCA9500  8-bit I/O Port with 2K EE", "mnuPTN3500Click", "TfrmPTN3500", S},
    LaunchItem{"I/O Expanders", "mnuPTN3501", "PCA9501  8-bit I/O Port with 2K EE", "mnuPTN3500Click", "TfrmPTN3500", S},
    LaunchItem{"I/O Expanders", "mnuPCA9534", "PCA9534  8-bit I/O Expander", "mnuPCA9554Click", "TfrmPCA9554", S},
    LaunchItem{"I/O Expanders", "mnuPCA9538", "PCA9538  8-bit I/O Expander", "mnuPCA9554Click", "TfrmPCA9554", S},
    LaunchItem{"I/O Expanders", "mnuPCA9554", "PCA9554  8-bit I/O Expander", "mnuPCA9554Click", "TfrmPCA9554", S},
    LaunchItem{"I/O Expanders", "mnuPCA9554A", "PCA9554A  8-bit I/O Expander", "mnuPCA9554Click", "TfrmPCA9554", S},
    LaunchItem{"I/O Expanders", "mnuPCA9535", "PCA9535  16-bit I/O Expander", "mnuPCA9555Click", "TfrmPCA9555", S},
    LaunchItem{"I/O Expanders", "mnuPCA9539", "PCA9539  16-bit I/O Expander", "mnuPCA9555Click", "TfrmPCA9555", S},
    LaunchItem{"I/O Expanders", "mnuPCA9555", "PCA9555  16-bit I/O Expander", "mnuPCA9555Click", "TfrmPCA9555", S},
    LaunchItem{"I/O Expanders", "mnuPCA9557", "PCA9557  8-bit I/O Expander", "mnuPCA9556Click", "TfrmPCA9556", S},
    LaunchItem{"I/O Expanders", "mnuPCF8574", "PCF8574  8-bit I/O Expander", "mnuPCF8574Click", "TfrmPCF8574", S},
    LaunchItem{"I/O Expanders", "mnuPCF8574A", "PCF8574A  8-bit I/O Expander", "mnuPCF8574Click", "TfrmPCF8574", S},
    LaunchItem{"I/O Expanders", "mnuPCF8575", "PCF8575    16-bit I/O Expander", "mnuPCF8575Click", "TfrmPCF8575", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9530", "PCA9530 2-bit LED Dimmer", "mnuPCA9530Click", "TfrmPCA9530", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9531", "PCA9531 8-bit LED Dimmer", "mnuPCA9531Click", "TfrmPCA9531", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9532", "PCA9532 16-bit LED Dimmer", "mnuPCA9532Click", "TfrmPCA9532", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9533", "PCA9533 4-bit LED Dimmer", "mnuPCA9533Click", "TfrmPCA9533", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9550", "PCA9550 2-bit LED Blinker", "mnuPCA9550Click", "TfrmPCA9550", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9551", "PCA9551 8-bit LED Blinker", "mnuPCA9551Click", "TfrmPCA9551", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9552", "PCA9552 16-bit LED Blinker", "mnuPCA9552Click", "TfrmPCA9552", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuPCA9553", "PCA9553 4-bit LED Blinker", "mnuPCA9553Click", "TfrmPCA9553", S},
    LaunchItem{"LED Blinkers/Dimmers", "mnuSAA1064", "SAA1064 LED Driver", "mnuSAA1064Click", "TfrmSAA1064", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9540", "PCA9540B  2-Channel Multiplexer", "mnuPCA9540Click", "TfrmPCA954x", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9542", "PCA9542A  2-Channel Multiplexer with Interrupt Logic", "mnuPCA9540Click", "TfrmPCA954x", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9544", "PCA9544A  4-Channel Multiplexer with Interrupt Logic", "mnuPCA9540Click", "TfrmPCA954x", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9543", "PCA9543A  2-Channel Switch with Interrupt Logic", "mnuPCA9543Click", "TfrmPCA9543", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9545", "PCA9545A  4-Channel Switch with Interrupt Logic", "mnuPCA9543Click", "TfrmPCA9543", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9546", "PCA9546A  4-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9548", "PCA9548A 8-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543", S},
    LaunchItem{"Multiplexers/Switches", "mnuPCA9549", "PCA9549 Octal Bus Switch", "mnuPCA9543Click", "TfrmPCA9543", S},
    LaunchItem{"Non-Volatile Registers", "mnuPCA8550", "PCA8550", "mnuPCA8550Click", "TfrmPCA8550", S},
    LaunchItem{"Non-Volatile Registers", "mnuPCA9559", "PCA9559", "mnuPCA8550Click", "TfrmPCA8550", S},
    LaunchItem{"Non-Volatile Registers", "mnuPCA9560", "PCA9560", "mnuPCA8550Click", "TfrmPCA8550", S},
    LaunchItem{"Non-Volatile Registers", "mnuPCA9561", "PCA9561", "mnuPCA8550Click", "TfrmPCA8550", S},
    LaunchItem{"Real Time Clocks", "mnuPCF8583", "PCF8583", "mnuPCF8583Click", "TfrmPCF8593", S},
    LaunchItem{"Real Time Clocks", "mnuPCF8593", "PCF8593", "mnuPCF8583Click", "TfrmPCF8593", S},
    LaunchItem{"Static RAM", "mnuPCF8570", "PCF8570", "mnuRAMClick", "TfrmMemory", S},
    LaunchItem{"Thermal Management", "mnuLM75A", "LM75A", "mnuLM75AClick", "TfrmLM75A", S},
    LaunchItem{"Thermal Management", "mnuNE1617", "NE1617", "mnuNE1617Click", "TfrmNE1617", S},
    LaunchItem{"Universal Modes", "mnuMessages", "Expert Mode", "mnuMessagesClick", "TfrmMessage", S},
    LaunchItem{"Universal Modes", "mnuUniversalDevice", "Universal Transmitter/Receiver", "mnuUniversalClick", "TfrmUniversal", S},
    LaunchItem{"Universal Modes", "UserDefinableDevice1", "User Definable Device", "mnuCustomClick", "TfrmLongI2C", S},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole run. Callers may keep
// pointers to its rows, as launch() does.
std::span<const LaunchItem> launchTable()
{
    return kItems;
}

// Returns nullptr for a class that was never registered. A registered factory may also hand back
// nullptr, so every caller checks the result. The caller owns the window it gets back.
DeviceWindow* WindowRegistry::create(const QString& windowClass, AppContext& context) const
{
    // find() is used instead of operator[], because operator[] would insert an empty factory for
    // an unknown class and make has() report it as present.
    const auto it = factories_.find(windowClass);
    return it == factories_.end() ? nullptr : it->second(context);
}

}  // namespace tw

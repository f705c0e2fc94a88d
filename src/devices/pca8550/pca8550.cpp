/*
 * Holds the data that sets up the PCA8550 / PCA9559 / PCA9560 / PCA9561 non-volatile register
 * window: two data panels and two pointer panels, with their widget names, captions, hints,
 * handler names, command bytes and menu items. pca8550Table builds it once and returns a reference
 * that the window keeps for its whole life. eeprom fills the per-byte rows of the pointer panels
 * from fixed caption lists.
 */
#include "devices/pca8550/pca8550.h"

namespace tw {

namespace {

// Builds the row for EEPROM byte n from four-entry caption lists, so n must lie in 0..3. readHint
// false gives an empty read hint in place of readHints[n].
NvEepromRow eeprom(const char* field, const char* write, const char* read, int n, const char* writeHandler,
    const char* readHandler, bool readHint = true)
{
    static const char* const captions[] = { "EEPROM Byte 0", "EEPROM Byte 1", "EEPROM Byte 2", "EEPROM Byte 3" };
    static const char* const writeCaptions[] = { "Write EE0", "Write EE1", "Write EE2", "Write EE3" };
    static const char* const readCaptions[] = { "Read EE0", "Read EE1", "Read EE2", "Read EE3" };
    static const char* const writeHints[]
        = { "Write EEPROM Byte 0", "Write EEPROM Byte 1", "Write EEPROM Byte 2", "Write EEPROM Byte 3" };
    static const char* const readHints[] = { "Read EEPROM Byte 0", "Read EEPROM Byte 1", "Read EEPROM Byte 2", "" };
    // Each button is filled as name, caption, hint and handler, the same field order the table
    // uses for its own buttons.
    return { field, captions[n], { write, writeCaptions[n], writeHints[n], writeHandler },
        { read, readCaptions[n], readHint ? readHints[n] : "", readHandler } };
}

} // namespace

// The two data panels come first and fill the left column. PCA8550 has no combo, sits at the fixed
// address 0x9C and has five bits; PCA9559 takes its address from a combo and has six bits. Both
// name the same write and read handlers. The pointer panels follow: PCA9560 with two EEPROM bytes
// and four commands, then PCA9561 with four bytes, nine commands and a label. Their index fields
// (0, 1, 3, 2) only become tag properties, while the click handlers use table positions.
const NvTable& pca8550Table()
{
    // A function-local static is built on the first call and lives until the program ends, which
    // the window's reference member table_ relies on.
    static const NvTable table {
        "PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers",
        {
            { "grbPCA8550", "PCA8550", 0, nullptr, "edtPCA8550Address", 0x9C,
                { { "chbMuxDataA", "Mux Data A" }, { "chbMuxDataB", "Mux Data B" }, { "chbMuxDataC", "Mux Data C" },
                    { "chbMuxDataD", "Mux Data D" }, { "chbLatchA", "Non-muxed data" } },
                "chb8550DataClick", "edt8550Data",
                { "btnPCA8550Write", "Write", " Write the data byte to the PCA8550", "btnPCA8550WriteClick" },
                { "btn8550Read", "Read", " Read the data byte from the PCA8550", "btn8550ReadClick" },
                "chb8550AutoWrite", "PCA8550", "mnuPCA8550" },
            { "grbPCA9559", "PCA9559", 1, "cmbPCA9559Address", nullptr, 0,
                { { "chbPCA9559_A", "Mux Data A" }, { "chbPCA9559_B", "Mux Data B" },
                    { "chbPCA9559_C", "Mux Data C" }, { "chbPCA9559_D", "Mux Data D" },
                    { "chbPCA9559_E", "Mux Data E" }, { "chbPCA9559_F", "Non-muxed data" } },
                "chbPCA9559Click", "edt9559Data",
                { "btnPCA9559Write", "Write", " Write the data byte to the PCA9559", "btnPCA8550WriteClick" },
                { "btn9559Read", "Read", " Read the data byte from the PCA9559", "btn8550ReadClick" },
                "chb9559AutoWrite", "PCA9559", "mnuPCA9559" },
        },
        {
            { "grbPCA9560", "PCA9560", 3, "cmbPCA9560Address",
                { eeprom("edt9560EE0", "btn9560WEE0", "btn9560REE0", 0, "btn9560WEE0Click", "btn9560REE0Click"),
                    eeprom("edt9560EE1", "btn9560WEE1", "btn9560REE1", 1, "btn9560WEE1Click", "btn9560REE1Click") },
                { "btnWritePCA9560", "Write All", "Two EEPROM bytes written sequentially", "btnWritePCA9560Click" },
                { "btnReadPCA9560", "Read All", "Two EEPROM bytes read sequentially", "btnReadPCA9560Click" },
                { "btnPCA9560Mux", "Read Mux", "Read Mux In Value", "btnPCA9560MuxClick" }, "edtPCA9560",
                "cmbPCa9560Special",
                { { "MUX_OUT from EEPROM 0", 0xF8 }, { "MUX_OUT from EEPROM 1", 0xFC },
                    { "MUX_OUT from MUX_IN", 0xFE }, { "MUX_OUT from MUX_SELECT", 0xFF } },
                nullptr, { "btnPCA9560Write", "Write", " Write the data byte to the PCA9560", "btnPCA9560WriteClick" },
                "PCA9560", "mnuPCA9560" },
            { "grbPCA9561", "PCA9561", 2, "cmbPCA9561Address",
                { eeprom("edtEE0", "btnEEPROM0", "btnReadEEPROM0", 0, "btnEEPROM0Click", "btnReadEEPROM0Click"),
                    eeprom("edtEE1", "btnEEPROM1", "btnReadEEPROM1", 1, "btnEEPROM1Click", "btnReadEEPROM1Click"),
                    eeprom("edtEE2", "btnEEPROM2", "btnReadEEPROM2", 2, "btnEEPROM2Click", "btnReadEEPROM2Click"),
                    eeprom("edtEE3", "btnEEPROM3", "btnReadEEPROM3", 3, "btnEEPROM3Click", "btnReadEEPROM3Click",
                        false) },
                { "btnEEPROMall", "Write All", "Four EEPROM bytes written sequentially", "btnEEPROMallClick" },
                { "btnReadEEPROM", "Read All", "Four EEPROM bytes read sequentially", "btnReadEEPROMClick" },
                { "btnMuxIn", "Read Mux", "Read Mux In Value", "btnMuxInClick" }, "edtMuxIn", "cmbSpecial",
                { { "MUX_IN or non-volatile Register 0", 0xF1 }, { "MUX_IN or non-volatile Register 1", 0xF5 },
                    { "MUX_IN or non-volatile Register 2", 0xF9 }, { "MUX_IN or non-volatile Register 3", 0xFD },
                    { "MUX_SELECT overridden.  MUX_IN", 0xF2 }, { "MUX_SELECT overridden. Register 0", 0xF0 },
                    { "MUX_SELECT overridden. Register 1", 0xF4 }, { "MUX_SELECT overridden. Register 2", 0xF8 },
                    { "MUX_SELECT overridden. Register 3", 0xFC } },
                "is sourced to MUX_OUT",
                { "btnPCA9561Write", "Write", " Write the data byte to the PCA9561", "btnPCA9561WriteClick" },
                "PCA9561", "mnuPCA9561" },
        },
    };
    return table;
}

} // namespace tw

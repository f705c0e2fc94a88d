/*
 * Builds the two quasi-port tables. The PCF8574 window has two framed panels, the PCF8574 at base
 * 0x40 and the PCF8574A at base 0x70, each with one port. The PCF8575 window has one frameless
 * panel with two ports. The tables also differ in the exit rule for the fields, in boxes per row
 * (4 against 8) and in the busy rule: the 8-bit window locks writes window-wide, the 16-bit one
 * per button. Each table is a function-local static built on the first call.
 */
#include "devices/pcf8574/pcf8574.h"

namespace tw {

namespace {

// Shared by the write groups of both 8-bit panels.
constexpr const char* kWriteHint = "Checked=high, unchecked=low.  Click to change state.";

} // namespace

const QuasiTable& pcf8574Table()
{
    // Both panels use "40h"-style address items in four columns and one port whose captions run "P
    // 7" down to "P 0". Both offer Auto Readback. They share the handler names
    // btnPCF8574ReadClick, btnPCF8574WriteClick, chbEnabledClick and chbReadBackClick.
    static const QuasiTable table {
        "PCF8574 / PCF8574A 8-bit I/O Expanders",
        {
            { { "grbPCF8574", "PCF8574", "" }, { "rdgPCF8574", "I²C Address", "Click on desired I²C address" },
                "rdgPCF8574Click", 0x40, true, 4,
                { "grb8574Pins", "Read PCF8574", "Checked=high, unchecked=low.  Checkboxes are read only." },
                { "grb8574", "Write PCF8574", kWriteHint },
                { "btnPCF8574Read", "Read", "Read data from PCF8574", "btnPCF8574ReadClick" },
                { "btnPCF8574Write", "Write", "Write data to PCF8574", "btnPCF8574WriteClick" },
                { "chbEnabled", "Enable/disable Auto Write feature for PCF8574", "chbEnabledClick" },
                QuasiSwitchRow {
                    "chbReadBack", "Enable/disable Auto Readback feature for PCF8574", "chbReadBackClick" },
                { { nullptr, "chbPort", "edtRead", nullptr, "chb74P", "chb74PClick", "edtWrite",
                    "Enter data to be sent here", "edtPCF8574WriteChange", "edtWriteExit", "P " } },
                nullptr, "PCF8574" },
            { { "grbPCF8574A", "PCF8574A", "" }, { "rdgPCF8574A", "I²C Address", "Click on desired I²C address" },
                "rdgPCF8574AClick", 0x70, true, 4, { "grb8574APins", "Read PCF8574A", "Checkboxes are read only" },
                { "grb8574A", "Write PCF8574A", kWriteHint },
                { "btnPCF8574ARead", "Read", "Read data from PCF8574A", "btnPCF8574ReadClick" },
                { "btnPCF8574AWrite", "Write", "Write data to PCF8574A", "btnPCF8574WriteClick" },
                { "chbPCF8574A", "Enable/disable Auto Write feature for PCF8574A", "chbEnabledClick" },
                QuasiSwitchRow {
                    "chbReadBackA", "Enable/disable Auto Readback feature for PCF8574A", "chbReadBackClick" },
                { { nullptr, "chbPort0", "edtPCF8574ARead", nullptr, "chb74AP", "chb74APClick", "edtPCF8574AWrite",
                    "Enter data to be sent here", "edtPCF8574AWriteChange", "edtPCF8574AWriteExit", "P " } },
                nullptr, "PCF8574A" },
        },
        ExitRule::Rewrite,
        4,
        true,
    };
    return table;
}

const QuasiTable& pcf8575Table()
{
    // The null panel caption makes the panel flat, and the addresses use the "0x40" style in eight
    // columns. The ports are listed low byte first, and the panel has no Auto Readback, so in this
    // window a write is never followed by a read.
    static const QuasiTable table {
        "PCF8575 16-bit I/O Expander",
        {
            { { "pnlPCF8575", nullptr, "" }, { "rdgPCF8575", "I²C Address", "Click on device I²C write address" },
                "rdgPCF8575Click", 0x40, false, 8,
                { "grb8575Pins", "Read", "Checked=high / Unchecked=low  (Read only)" },
                { "grb8575", "Write", "Checked=high. Unchecked=low." },
                { "btnRead", "&Read", "Read two bytes from the PCF8575", "btnReadClick" },
                { "btnPCF8575Write", "&Write", "Write two bytes to the PCF8575", "btnPCF8575WriteClick" },
                { "chbEnabled", "Enable/disable Auto Write feature", "chbAutoWriteClick" }, std::nullopt,
                { { "pnlReadLow", "chbPort0", "edtReadLow", "pnlLow", "chbP0", "chbLowerClick", "edtWriteL",
                      "Enter low byte here", "edtWriteLowChange", "edtWriteLExit", "P0" },
                    { "pnlReadHigh", "chbPort1", "edtReadHigh", "pnlHigh", "chbP1", "chbUpperClick", "edtWriteH",
                        "Enter high byte here", "edtWriteHighChange", "edtWriteHExit", "P1" } },
                "High            Low", "PCF8575" },
        },
        ExitRule::FFUnlessTwo,
        8,
        false,
    };
    return table;
}

} // namespace tw

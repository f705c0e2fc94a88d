#pragma once
// The non-volatile register window as data: data panels (one byte straight
// after the address, a box per bit) and pointer panels (EEPROM bytes behind a
// register pointer, MUX_IN through pointer 0xFF, a command byte for MUX_OUT).
#include "devices/common/button_row.h"

#include <cstdint>
#include <vector>

namespace tw {

struct NvBitRow {
    const char* name; // "chbMuxDataA"
    const char* caption;
};

struct NvDataPanelRow {
    const char* group; // "grbPCA8550"
    const char* caption;
    int index; // the tag of its buttons and address combo
    const char* addressCombo; // nullptr: fixed at fixedAddress, shown in addressField
    const char* addressField;
    std::uint8_t fixedAddress;
    std::vector<NvBitRow> bits; // bit 0 first; shown highest bit on top
    const char* boxHandler;
    const char* display; // "edt8550Data"
    ButtonRow write;
    ButtonRow read;
    const char* autoWrite; // "chb8550AutoWrite"
    const char* model; // the simulated chip
    const char* menuItem;
};

struct NvEepromRow {
    const char* field; // "edtEE0"
    const char* caption; // "EEPROM Byte 0"
    ButtonRow write;
    ButtonRow read;
};

struct NvCommandRow {
    const char* text;
    std::uint8_t command;
};

struct NvPointerPanelRow {
    const char* group;
    const char* caption;
    int index;
    const char* addressCombo;
    std::vector<NvEepromRow> eeproms; // byte n is pointer n
    ButtonRow writeAll;
    ButtonRow readAll;
    ButtonRow readMux;
    const char* muxDisplay; // "edtMuxIn"
    const char* commandCombo;
    std::vector<NvCommandRow> commands;
    const char* commandLabel; // after the combo, or nullptr
    ButtonRow writeCommand;
    const char* model;
    const char* menuItem;
};

struct NvTable {
    const char* caption;
    std::vector<NvDataPanelRow> dataPanels; // one column, first on top
    std::vector<NvPointerPanelRow> pointerPanels; // left to right after it
};

} // namespace tw

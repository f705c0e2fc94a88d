#pragma once
// The quasi-bidirectional expander windows as data: panels of one chip each,
// every panel with its address radio group, a read group (read-only boxes, an
// LED display per port, Read), a write group (boxes and a field per port,
// Write), Auto Write and, where the window has one, Auto Readback.
#include "devices/common/button_row.h"
#include "widgets/hex_field.h"

#include <optional>
#include <vector>

namespace tw {

struct QuasiGroupRow {
    const char* name;
    const char* caption;
    const char* hint;
};

struct QuasiSwitchRow {
    const char* name;
    const char* hint;
    const char* handler;
};

// One port (byte) of a panel.
struct QuasiPortRow {
    const char* readPanel; // the read boxes' panel ("pnlReadLow"), or nullptr
    const char* readPrefix; // "chbPort0" names chbPort00..chbPort07
    const char* display; // "edtReadLow"
    const char* writePanel; // the write boxes' panel ("pnlLow"), or nullptr
    const char* writePrefix;
    const char* writeHandler; // "chbLowerClick"
    const char* field; // "edtWriteL"
    const char* fieldHint;
    const char* fieldChange; // "edtWriteLowChange"
    const char* fieldExit; // "edtWriteLExit"
    const char* pinCaption; // "P0" gives the captions "P07".."P00"
};

struct QuasiPanelRow {
    QuasiGroupRow panel; // caption nullptr: the panel is the whole window, no frame
    QuasiGroupRow addresses;
    const char* addressHandler;
    std::uint8_t base;
    bool hexSuffix; // "40h" items; else "0x40"
    int addressColumns;
    QuasiGroupRow read;
    QuasiGroupRow write;
    ButtonRow readButton;
    ButtonRow writeButton;
    QuasiSwitchRow autoWrite;
    std::optional<QuasiSwitchRow> autoReadback;
    // Port 0 first, as the bytes travel on the bus; shown highest port on top.
    std::vector<QuasiPortRow> ports;
    const char* portsLabel; // above the LED displays and the fields, or nullptr
    const char* simulatedChip;
};

struct QuasiTable {
    const char* caption;
    std::vector<QuasiPanelRow> panels;
    ExitRule fieldExit;
    int boxColumns; // boxes to a row
    // A read or a write of any panel makes every Write button ignore clicks;
    // else each button ignores clicks only while its own transaction runs.
    bool windowWideBusy;
};

} // namespace tw

#pragma once
// The multiplexer and switch windows as data: panels of one chip each, with
// the irregular control names of each panel spelled out.
#include "devices/common/button_row.h"

#include <vector>

namespace tw {

struct MuxChipRow {
    const char* menuItem; // "mnuPCA9549"
    const char* model; // the simulated chip it brings: "PCA9549"
};

struct MuxPanelRow {
    const char* group; // "grbPCA9540"
    const char* caption; // "PCA9540"
    const char* addressCombo; // "cmbPCA9542Address"; nullptr: fixed at 0xE0 ("txtAddress")
    const char* addressHandler;
    int addressCount; // items "0xE0", "0xE2", ...
    int addressItem; // the item chosen at creation
    const char* display; // "edtPCA9540Control"
    ButtonRow read;
    ButtonRow write;
    // A multiplexer's radio group ("rdg9540ChannelSelect"), or the prefix of a
    // switch's channel boxes ("chb9543ch" names chb9543ch0, chb9543ch1 ...).
    const char* channelControl;
    const char* channelHandler;
    int channels;
    const char* interruptPrefix; // "chbPCA9542Int", or nullptr
    int interrupts;
    const char* autoWrite; // "chbPCA9540Auto"
    const char* autoWriteHandler;
    std::vector<MuxChipRow> chips; // the first unless another's menu item opened the window
};

struct MuxTable {
    const char* caption;
    // One channel at a time through a radio group; else any, with boxes.
    bool multiplexer;
    std::vector<MuxPanelRow> panels;
};

} // namespace tw

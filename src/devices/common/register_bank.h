#pragma once
// A chip window made of register groups, as data. Each group shows one register
// or a pair (input, output, polarity, configuration ...) with a hex field and,
// for most, a column of bit boxes, and has its own Read and Write buttons; Read
// All and Write All run every group as one chain of repeated STARTs.
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/common/button_row.h"
#include "widgets/bit_column.h"

namespace tw {

struct RegisterRow {
    int number;                // the command byte after the slave address
    const char* field;         // "edtOutput"
    const char* fieldHint;
    const char* title;         // a label above the field, or nullptr
    std::optional<std::uint8_t> initial;  // nothing: empty field, boxes grayed "Undefined"
    bool readOnly = false;
    const char* bitPrefix = nullptr;      // "chbReg1" names chbReg10..chbReg17; nullptr: no bits
    const char* setCaption = "";
    const char* clearCaption = "";
    const char* labels = "";              // "O7 O6 O5 O4 O3 O2 O1 O0"
    const char* bitsHint = "";
    BitStyle style = BitStyle::Boxes;
    // The clear caption the boxes start with, where the window's first texts differ.
    const char* initialClearCaption = nullptr;
};

struct GroupRow {
    const char* name;     // "grbOutputPort"
    const char* caption;  // "Register 1"
    // Left to right as shown; the registers of a group are consecutive numbers.
    std::vector<RegisterRow> registers;
    ButtonRow read;
    std::optional<ButtonRow> write;
};

struct LaunchVariant {
    const char* menuItem;  // "mnuPCA9538"
    int addressItem;       // the cmbAddress item it selects
};

struct BankTable {
    const char* caption;
    const char* simulatedChip;
    std::vector<const char*> addresses;
    ButtonRow readAll;
    ButtonRow writeAll;
    std::vector<GroupRow> groups;
    std::vector<LaunchVariant> variants;
    // The 8-bit windows move the boxes before Auto Write writes; the 16-bit window
    // writes first.
    bool writeBeforeBits = false;
};

}  // namespace tw

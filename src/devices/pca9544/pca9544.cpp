/*
 * Defines the two MuxTable objects that MuxWindow is built from: the multiplexers, chosen one
 * channel at a time through a radio group, and the switches, with one box per channel. Each table
 * is a function-local static, built on the first call and kept for the rest of the program, which
 * matters because MuxWindow holds only a reference to it.
 */
#include "devices/pca9544/pca9544.h"

namespace tw {

const MuxTable& pca954xTable()
{
    // Handler names shared by every panel of the multiplexer table.
    constexpr const char* kRead = "btnPCA954xReadClick";
    constexpr const char* kWrite = "btnWriteClick";
    constexpr const char* kSelect = "rdgChannelSelectClick";
    constexpr const char* kAuto = "chbPCA95xxAutoClick";
    // Per row: group, caption, address list and its handler, address count and preselected item,
    // display, Read and Write buttons, channel control and handler, channel count, interrupt
    // prefix and count, Auto Write box and handler, chips. PCA9540 has no list and sits at 0xE0;
    // PCA9542 and PCA9544 offer eight addresses with the first chosen.
    static const MuxTable table {
        " PCA9540 / PCA9542 / PCA9544 I²C Multiplexers",
        true,
        {
            { "grbPCA9540", "PCA9540", nullptr, nullptr, 0, 0, "edtPCA9540Control",
                { "btnPCA9540Read", "Read", "Read PCA9540 Control Register", kRead },
                { "btnPCA9540Write", "Write", "Write PCA9540 Control Register", kWrite }, "rdg9540ChannelSelect",
                kSelect, 2, nullptr, 0, "chbPCA9540Auto", kAuto, { { "mnuPCA9540", "PCA9540B" } } },
            { "grbPCA9542", "PCA9542", "cmbPCA9542Address", "cmbPCA9542AddressChange", 8, 0, "edtPCA9542Control",
                { "btnPCA9542Read", "Read", "Read PCA9542 Control Register", kRead },
                { "btnPCA9542Write", "Write", "Write PCA9542 Control Register", kWrite }, "rdg9542ChannelSelect",
                kSelect, 2, "chbPCA9542Int", 2, "chbPCA9542Auto", kAuto, { { "mnuPCA9542", "PCA9542A" } } },
            { "grbPCA9544", "PCA9544", "cmbPCA9544Address", "cmbPCA9544AddressChange", 8, 0, "edtPCA9544Control",
                { "btnPCA9544Read", "Read", "Read PCA9544 Control Register", kRead },
                { "btnPCA9544Write", "Write", "Write PCA9544 Control Register", kWrite }, "rdg9544ChannelSelect",
                kSelect, 4, "chbPCA9544Int", 4, "chbPCA9544Auto", kAuto, { { "mnuPCA9544", "PCA9544A" } } },
        },
    };
    // The same object on every call, so every window built from it shares one description.
    return table;
}

// The switch table sets multiplexer to false, so each channelControl is a box prefix: chb9543ch
// names chb9543ch0 and chb9543ch1. PCA9543 and PCA9545 offer four addresses, PCA9543 starting on
// item 2; PCA9546 and PCA9548 offer eight and have no interrupt lights.
const MuxTable& pca9543Table()
{
    constexpr const char* kRead = "btnPCA954xReadClick";
    constexpr const char* kWrite = "btnPCA95xxWriteClick";
    constexpr const char* kAuto = "chbPCA9543AutoClick";
    // The last panel lists two chips: opened from mnuPCA9549 it presents PCA9549, otherwise the
    // first entry, PCA9548A.
    static const MuxTable table {
        "PCA9543A / PCA9545A / PCA9546A / PCA9548A / PCA9549 Switches",
        false,
        {
            { "grbPCA9543", "PCA9543", "cmbPCA9543Address", "cmbPCA9543AddressChange", 4, 2, "edtPCA9543Control",
                { "btnPCA9543Read", "Read", "Read PCA9543 Control Register", kRead },
                { "btnPCA9543Write", "Write", "Write PCA9543 Control Register", kWrite }, "chb9543ch", "chb9543Click",
                2, "chb9543Int", 2, "chbPCA9543Auto", kAuto, { { "mnuPCA9543", "PCA9543A" } } },
            { "grbPCA9545", "PCA9545", "cmbPCA9545Address", "cmbPCA9545AddressChange", 4, 0, "edtPCA9545Control",
                { "btnPCA9545Read", "Read", "Read PCA9545 Control Register", kRead },
                { "btnPCA9545Write", "Write", "Write PCA9545 Control Register", kWrite }, "chb9545ch", "chb9545Click",
                4, "chb9545Int", 4, "chbPCA9545Auto", kAuto, { { "mnuPCA9545", "PCA9545A" } } },
            { "grbPCA9546", "PCA9546", "cmbPCA9546Address", "cmbPCA9546AddressChange", 8, 0, "edtPCA9546Control",
                { "btnPCA9546Read", "Read", "Read PCA9546 Control Register", kRead },
                { "btnPCA9546Write", "Write", "Write PCA9546 Control Register", kWrite }, "chb9546ch", "chb9546Click",
                4, nullptr, 0, "chbPCA9546Auto", kAuto, { { "mnuPCA9546", "PCA9546A" } } },
            { "grbPCA9548", "PCA9548/PCA9549", "cmbPCA9548Address", "cmbPCA9548AddressChange", 8, 0,
                "edtPCA9548Control", { "btnPCA9548Read", "Read", "Read PCA9548 Control Register", kRead },
                { "btnPCA9548Write", "Write", "Write PCA9548 Control Register", kWrite }, "chb9548ch", "chb9548Click",
                8, nullptr, 0, "chbPCA9548Auto", kAuto, { { "mnuPCA9548", "PCA9548A" }, { "mnuPCA9549", "PCA9549" } } },
        },
    };
    return table;
}

} // namespace tw

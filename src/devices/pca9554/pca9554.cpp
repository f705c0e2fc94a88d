/*
 * Describes the two 8-bit expander windows as static tables. groups() turns a Differences record
 * into four register group rows (input, output, polarity, configuration). Each group has a Read
 * button, and each except the input register's has a Write button. pca9554Table() and
 * pca9556Table() each build their BankTable once, on the first call, as a function-local static,
 * and return a reference to it. Both tables share the Read All and Write All rows.
 */
#include "devices/pca9554/pca9554.h"

namespace tw {

namespace {

// Shared by the output, polarity and configuration rows; the input row has its own read-only hint.
constexpr const char* kBitsHint = "Checked=high. Unchecked=low.";

// The four registers as both windows have them; the windows differ in captions,
// titles and start values.
struct Differences {
    // Index i belongs to register i. The PCA9556 table passes nullptr for every title, and
    // groups() hands it on unchanged.
    const char* groupCaptions[4];
    const char* titles[4];
    // An empty optional gives that register no start value; only the PCA9556 table uses one, for
    // register 0.
    std::optional<std::uint8_t> initial[4];
    // Reaches only the polarity row, after its bit style; the PCA9554 table passes nullptr.
    const char* polarityStartClear;
};

std::vector<GroupRow> groups(const Differences& d)
{
    // Only register 0's row has its flag set to true, and its group gets std::nullopt instead of a
    // Write button. This matches Write All, which stops short of register 0.
    return {
        {"grbReadRegister", d.groupCaptions[0],
         {{0, "edtRead", "Press read button to update", d.titles[0], d.initial[0], true, "chbReg0", "High", "Low",
           "I7 I6 I5 I4 I3 I2 I1 I0", "Checked=high, unchecked=low.  Checkboxes are read only."}},
         {"btnReg0Read", "Read", "Read Input Register", "btnReg0ReadClick"},
         std::nullopt},
        {"grbOutputPort", d.groupCaptions[1],
         {{1, "edtOutput", "Enter Output Port data here", d.titles[1], d.initial[1], false, "chbReg1", "High", "Low",
           "O7 O6 O5 O4 O3 O2 O1 O0", kBitsHint}},
         {"btnReg1Read", "Read", "Read Output Register", "btnReg1ReadClick"},
         ButtonRow{"btnReg1Write", "Write", "Write Output Register", "btnReg1WriteClick"}},
        {"grbPolarity", d.groupCaptions[2],
         {{2, "edtPolarity", "Enter Polarity Register data here", d.titles[2], d.initial[2], false, "chbReg2",
           "Inverted", "Not Inverted", "N7 N6 N5 N4 N3 N2 N1 N0", kBitsHint, BitStyle::Boxes, d.polarityStartClear}},
         {"btnReg2Read", "Read", "Read Polarity Register", "btnReg2ReadClick"},
         ButtonRow{"btnReg2Write", "Write", "Write Polarity Register", "btnReg2WriteClick"}},
        {"grbIOConfiguration", d.groupCaptions[3],
         {{3, "edtConfig", "Enter I/O Configuration Register data here", d.titles[3], d.initial[3], false, "chbReg3",
           "Input", "Output", "C7 C6 C5 C4 C3 C2 C1 C0", kBitsHint}},
         {"btnReg3Read", "Read", "Read Configuration Register", "btnReg3ReadClick"},
         ButtonRow{"btnReg3Write", "Write", "Write Configuration Register", "btnReg3WriteClick"}},
    };
}

const ButtonRow kReadAll{"btnReadAll", "Read All", "Read registers 0x00 through 0x03", "btnReadAllClick"};
const ButtonRow kWriteAll{"btnWriteAll", "Write All", "Write registers 0x01 through 0x03", "btnWriteAllClick"};

}  // namespace

const BankTable& pca9554Table()
{
    // Twenty addresses in four runs of even values. Counting from zero, "0xE0" stands at position
    // 16, the number given with mnuPCA9538 below.
    static const BankTable desc{
        "PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders",
        "PCA9554",
        {"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A", "0x4C", "0x4E", "0x70", "0x72",
         "0x74", "0x76", "0x78", "0x7A", "0x7C", "0x7E", "0xE0", "0xE2", "0xE4", "0xE6"},
        kReadAll,
        kWriteAll,
        groups({{"Register 0", "Register 1", "Register 2", "Register 3"},
                {"Input", "Output", "Polarity", "Configuration"},
                {0xFF, 0xFF, 0x00, 0xFF},
                nullptr}),
        // The PCA9538 answers at 0xE0; the other three items keep the address.
        {{"mnuPCA9538", 16}},
    };
    return desc;
}

const BankTable& pca9556Table()
{
    // Eight addresses and no menu items with an address of their own.
    static const BankTable desc{
        "PCA9556 / PCA9557 I/O Expanders",
        "PCA9556",
        {"0x30", "0x32", "0x34", "0x36", "0x38", "0x3A", "0x3C", "0x3E"},
        kReadAll,
        kWriteAll,
        groups({{"Register 0 (Input)", "Register 1 (Output)", "Register 2 (Polarity)", "Register 3 (Config.)"},
                {nullptr, nullptr, nullptr, nullptr},
                {std::nullopt, 0x00, 0xF0, 0xFF},
                "Not inverted"}),
        {},
    };
    return desc;
}

}  // namespace tw

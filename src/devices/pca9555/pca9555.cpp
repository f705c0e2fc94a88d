/*
 * Builds the one table for the 16-bit expander window: four groups, each holding a register pair
 * with the odd register listed first. withBits() fills the common parts of a row that has bit
 * controls, while the input pair uses plain rows without them. Read All covers all eight
 * registers; Write All skips the input pair and starts at register 2. The table is a
 * function-local static built on the first call.
 */
#include "devices/pca9555/pca9555.h"

namespace tw {

namespace {

// Every row that withBits() makes carries this hint.
constexpr const char* kBitsHint = "Checked=high. Unchecked=low.";

// Register r of a pair with bit controls; port 1 (odd) stands left of port 0.
RegisterRow withBits(int r, const char* field, const char* hint, const char* prefix, const char* set,
                      const char* clear, const char* labels, std::uint8_t initial, BitStyle style = BitStyle::Boxes)
{
    // Every row made here gets nullptr for the title and false for the flag. The input rows, built
    // without this helper, pass true instead.
    return {r, field, hint, nullptr, initial, false, prefix, set, clear, labels, kBitsHint, style};
}

}  // namespace

const BankTable& pca9555Table()
{
    // Each hint serves both rows of its pair.
    constexpr const char* kInputHint = "Press read button to update";
    constexpr const char* kOutputHint = "Enter Output Port data here";
    constexpr const char* kPolarityHint = "Enter Polarity Register data here";
    constexpr const char* kConfigHint = "Enter I/O Configuration Register data here";
    // The output rows show their bits as BitStyle::LedsInverted, while polarity and configuration
    // keep the default boxes. In the menu items, PCA9535 and PCA9555 get 0 and PCA9539 gets 8;
    // counting from zero, "0xE8" stands at position 8 of the address list.
    static const BankTable desc{
        "PCA9535/PCA9555/PCA9539 16-bit I/O Expander",
        "PCA9555",
        {"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A", "0x4C", "0x4E", "0xE8", "0xEA", "0xEC", "0xEE"},
        {"btnReadAll", "Read All", "Read registers 0 through 7", "btnReadAllClick"},
        {"btnWriteAll", "Write All", "Write registers 2 through 7", "btnWriteAllClick"},
        {
            {"grbInput", "Input (Registers 1 and 0)",
             {{1, "edtRegister1", kInputHint, nullptr, 0xFF, true}, {0, "edtRegister0", kInputHint, nullptr, 0xFF, true}},
             {"btnInputRead", "Read Inputs", "Read registers 0 and 1", "btnReadInputClick"},
             std::nullopt},
            {"grbOutput", "Output (Registers 3 and 2)",
             {withBits(3, "edtRegister3", kOutputHint, "chbReg3", "High", "Low", "3.7 3.6 3.5 3.4 3.3 3.2 3.1 3.0",
                       0xFF, BitStyle::LedsInverted),
              withBits(2, "edtRegister2", kOutputHint, "chbReg2", "High", "Low", "2.7 2.6 2.5 2.4 2.3 2.2 2.1 2.0",
                       0xFF, BitStyle::LedsInverted)},
             {"btnOutputRead", "Read", "Read registers 2 and 3", "btnOutputReadClick"},
             ButtonRow{"btnOutputWrite", "Write", "Write registers 2 and 3", "btnOutputWriteClick"}},
            {"grbPolarity", "Polarity (Registers 5 and 4)",
             {withBits(5, "edtPolarity1", kPolarityHint, "chb5", "Inverted", "Not Inverted",
                       "5.7 5.6 5.5 5.4 5.3 5.2 5.1 5.0", 0x00),
              withBits(4, "edtPolarity0", kPolarityHint, "chb4", "Inverted", "Not Inverted",
                       "4.7 4.6 4.5 4.4 4.3 4.2 4.1 4.0", 0x00)},
             {"btnPolarityRead", "Read", "Read registers 4 and 5", "btnPolarityReadClick"},
             ButtonRow{"btnPolarityWrite", "Write", "Write registers 4 and 5", "btnPolarityWriteClick"}},
            {"grbConfiguration", "Configuration (Registers 7 and 6)",
             {withBits(7, "edtConfig1", kConfigHint, "chb7", "Input", "Output", "7.7 7.6 7.5 7.4 7.3 7.2 7.1 7.0", 0xFF),
              withBits(6, "edtConfig0", kConfigHint, "chb6", "Input", "Output", "6.7 6.6 6.5 6.4 6.3 6.2 6.1 6.0", 0xFF)},
             {"btnConfigRead", "Read", "Read registers 6 and 7", "btnConfigReadClick"},
             ButtonRow{"btnConfigWrite", "Write", "Write registers 6 and 7", "btnConfigWriteClick"}},
        },
        {{"mnuPCA9535", 0}, {"mnuPCA9539", 8}, {"mnuPCA9555", 0}},
        true,
    };
    return desc;
}

}  // namespace tw

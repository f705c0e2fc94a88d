/*
 * Maps a transaction's status code to the coloured text for the status panel, decides whether the
 * code beeps, and wraps colour and text in the markup the panels store. statusText settles the
 * success code and the two stuck-low codes in a switch, because their wording depends on the
 * acknowledge setting or on whether an adapter is present. Every other code is looked up in a
 * fixed table.
 */
#include "services/status_table.h"

#include <array>

namespace tw {

namespace {

// One table entry: a code with its panel text and colour name, both string literals, so a row owns
// nothing.
struct Row {
    StatusCode code;
    const char* text;
    const char* colour;
};

// Codes 0, 8 and 128 are decided in statusText(); the rest are fixed.
constexpr std::array kRows{
    Row{1, "Address not acknowledged", "clRed"},
    Row{2, "Data not acknowledged", "clRed"},
    Row{3, "Read acknowledge corrupted", "clRed"},
    Row{4, "SCL/SDA stuck low", "clRed"},
    Row{20, "Not acknowledged (the bus driver does not tell which byte)", "clRed"},
    Row{21, "Bus timeout: a slave held the clock too long", "clRed"},
    Row{22, "Arbitration lost: another master is using the bus", "clRed"},
    Row{23, "Bus busy", "clRed"},
    Row{24, "No permission to open the I²C bus: join the i2c group or add a udev rule (see README)", "clRed"},
    Row{25, "Not sent: this adapter moves whole messages, and a read's length here is decided byte by byte",
        "clRed"},
    Row{26, "The bus driver cannot do this transfer (an SMBus-only bus?)", "clRed"},
    Row{27, "Bus error reported by the kernel", "clRed"},
    Row{28, "Not sent: writing to a memory module's SPD EEPROM was not confirmed", "clRed"},
    Row{64, "Write and Verify Successful", "clGreen"},
    Row{65, "Verification Successful", "clGreen"},
    Row{112, "Device Driver File not found", "clRed"},
    Row{114, "Device Driver not running", "clRed"},
    Row{117, "System Registry Error", "clRed"},
    Row{153, "Verify Error", "clRed"},
    Row{254, "Adapter is not functioning", "clRed"},
    Row{255, " Hardware not detected!", "clRed"},
};

}  // namespace

std::optional<PanelText> statusText(StatusCode code, bool ignoreAcknowledge, bool adapterPresent)
{
    switch (code) {
    case Status::Ok:
        if (ignoreAcknowledge)
            return PanelText{"clYellow", "Message sent - Acknowledge ignored"};
        return PanelText{"clGreen", "Transmission successful"};
    case Status::SdaStuckLow:
        return PanelText{"clRed", adapterPresent ? "SDA stuck low" : "Hardware not detected!"};
    case Status::SclStuckLow:
        return PanelText{"clRed", adapterPresent ? "SCL stuck low" : "Hardware not detected!"};
    default:
        break;
    }
    // A linear scan is enough for about twenty rows; a code missing from the table gives no text,
    // though statusBeeps can still make it beep.
    for (const Row& row : kRows)
        if (row.code == code)
            return PanelText{row.colour, row.text};
    return std::nullopt;
}

bool statusBeeps(StatusCode code)
{
    // Only success and codes 40 and 41 stay silent; any other code beeps, whether the table lists
    // it or not.
    return code != Status::Ok && code != 40 && code != 41;
}

QString panelMarkup(const QString& colour, const QString& text, Align align, bool bold)
{
    // The two-argument arg fills both placeholders in one pass, so a % sign inside the text is not
    // read as a placeholder. For example, clRed with Verify Error, centred and not bold, gives <P
    // align="center"><FONT color="clRed">Verify Error</FONT>.
    const QString font = QStringLiteral("<FONT color=\"%1\">%2</FONT>").arg(colour, text);
    return QStringLiteral("<P align=\"%1\">%2")
        .arg(align == Align::Center ? QStringLiteral("center") : QStringLiteral("left"),
             bold ? QStringLiteral("<B>") + font + QStringLiteral("</B>") : font);
}

}  // namespace tw

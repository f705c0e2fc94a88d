/*
 * These tests check StatusModel::ErrorMessage against a table of status codes. For each row they
 * build a fresh adapter and model, put known text in panel 0, send the code, and compare panel 0's
 * markup and the number of beeps. The ignore-acknowledge setting changes the text only for code 0,
 * and whether an adapter is present changes the text for codes 8 and 128. Smaller tests cover
 * ResetWarning, hints on panel 1, and panelMarkup's left-aligned bold form.
 */
#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"
#include "services/status_model.h"
#include "services/status_table.h"

namespace tw {
namespace {

// Each row holds the inputs given to the model and to ErrorMessage, then what panel 0 and the
// beeper should show afterwards.
struct Case {
    StatusCode code;
    bool ignoreAck;
    bool adapterPresent;
    const char* markup;  // nullptr: panel 0 keeps its text
    bool beeps;
};

// Rows with a null markup are codes that leave panel 0 alone; of those, 72 and 5 still beep while
// 40 and 41 do not. Code 1 fails the same way whether or not acknowledge is ignored, and the 255
// text keeps its leading space because the comparison is exact.
const Case kCases[] = {
    {0, false, true, R"(<P align="center"><FONT color="clGreen">Transmission successful</FONT>)", false},
    {0, true, true, R"(<P align="center"><FONT color="clYellow">Message sent - Acknowledge ignored</FONT>)", false},
    {1, false, true, R"(<P align="center"><FONT color="clRed">Address not acknowledged</FONT>)", true},
    {1, true, true, R"(<P align="center"><FONT color="clRed">Address not acknowledged</FONT>)", true},
    {2, false, true, R"(<P align="center"><FONT color="clRed">Data not acknowledged</FONT>)", true},
    {3, false, true, R"(<P align="center"><FONT color="clRed">Read acknowledge corrupted</FONT>)", true},
    {4, false, true, R"(<P align="center"><FONT color="clRed">SCL/SDA stuck low</FONT>)", true},
    {8, false, true, R"(<P align="center"><FONT color="clRed">SDA stuck low</FONT>)", true},
    {8, false, false, R"(<P align="center"><FONT color="clRed">Hardware not detected!</FONT>)", true},
    {128, false, true, R"(<P align="center"><FONT color="clRed">SCL stuck low</FONT>)", true},
    {128, false, false, R"(<P align="center"><FONT color="clRed">Hardware not detected!</FONT>)", true},
    {64, false, true, R"(<P align="center"><FONT color="clGreen">Write and Verify Successful</FONT>)", true},
    {65, false, true, R"(<P align="center"><FONT color="clGreen">Verification Successful</FONT>)", true},
    {112, false, true, R"(<P align="center"><FONT color="clRed">Device Driver File not found</FONT>)", true},
    {114, false, true, R"(<P align="center"><FONT color="clRed">Device Driver not running</FONT>)", true},
    {117, false, true, R"(<P align="center"><FONT color="clRed">System Registry Error</FONT>)", true},
    {153, false, true, R"(<P align="center"><FONT color="clRed">Verify Error</FONT>)", true},
    {254, false, true, R"(<P align="center"><FONT color="clRed">Adapter is not functioning</FONT>)", true},
    {255, false, true, R"(<P align="center"><FONT color="clRed"> Hardware not detected!</FONT>)", true},
    {72, false, true, nullptr, true},
    {5, false, true, nullptr, true},
    {40, false, true, nullptr, false},
    {41, false, true, nullptr, false},
};

TEST(ErrorMessage, EveryCodeGivesItsTextColourAndBeep)
{
    const QString before = QStringLiteral("<P align=\"center\"><FONT color=\"clBlack\">before</FONT>");
    for (const Case& c : kCases) {
        // Fresh objects for every row, so a beep or panel text left by one code cannot carry into
        // the next.
        ScriptedAdapter adapter;
        adapter.setAdapterPresent(c.adapterPresent);
        StatusModel status;
        status.setAdapter(&adapter);
        status.setIgnoreAcknowledge(c.ignoreAck);
        int beeps = 0;
        // The beeper is a callback, counted here instead of sounding.
        status.setBeeper([&] { ++beeps; });
        // Known text in panel 0 lets the null-markup rows prove that the panel was left untouched.
        status.setPanel(StatusModel::StatusPanel, before);

        status.ErrorMessage(c.code);

        const QString expected = c.markup ? QString::fromUtf8(c.markup) : before;
        // The texts are compared as std::string so a mismatch prints both, and the code is
        // appended so the failing row can be told apart.
        EXPECT_EQ(status.panel(StatusModel::StatusPanel).toStdString(), expected.toStdString()) << "code " << int(c.code);
        EXPECT_EQ(beeps, c.beeps ? 1 : 0) << "code " << int(c.code);
    }
}

TEST(ErrorMessage, ResetWarningEmptiesPanelZeroAfterAFailure)
{
    // No adapter or beeper is set on this model, so ErrorMessage and ResetWarning must work
    // without them.
    StatusModel status;
    status.ErrorMessage(Status::AddressNack);
    status.ResetWarning();
    // ResetWarning leaves centred black markup around empty text, not an empty string.
    EXPECT_EQ(status.panel(0).toStdString(), R"(<P align="center"><FONT color="clBlack"></FONT>)");
}

TEST(ErrorMessage, HintsGoToPanelOne)
{
    StatusModel status;
    status.showHint(QStringLiteral("Read Input Register"));
    // A hint goes into panel 1 wrapped in the same centred black markup.
    EXPECT_EQ(status.panel(1).toStdString(), R"(<P align="center"><FONT color="clBlack">Read Input Register</FONT>)");
}

TEST(PanelMarkup, LeftAlignedAndBold)
{
    // Left alignment changes the paragraph's align attribute, and bold wraps the FONT element in
    // B.
    EXPECT_EQ(panelMarkup("clMaroon", "...", Align::Left, true).toStdString(),
              R"(<P align="left"><B><FONT color="clMaroon">...</FONT></B>)");
}

}  // namespace
}  // namespace tw

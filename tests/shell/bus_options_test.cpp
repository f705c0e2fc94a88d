/*
 * These tests cover BusOptions, which picks the parallel port and I²C clock and reports them in
 * StatusModel's panels: panel 0 for detection, panel 2 for the frequency, panel 3 for the port
 * name. Rig sets the adapter's three LPT base addresses and the bases where the adapter answers.
 * It records every panel-0 message in order, so the tests check the whole sequence LPTCheck
 * reports, not only its last text. Further cases cover manual port choice, frequency limits, ports
 * added by address, and parsing of typed and stored addresses.
 */
#include <gtest/gtest.h>

#include "bus/scripted_adapter.h"
#include "shell/bus_options.h"
#include "services/status_model.h"

namespace tw {
namespace {

// This builds the centred markup that the panels are compared with.
std::string markup(const char* colour, const char* text)
{
    return std::string("<P align=\"center\"><FONT color=\"") + colour + "\">" + text + "</FONT>";
}

struct Rig {
    ScriptedAdapter adapter;
    StatusModel status;
    std::vector<std::string> panel0;
    // bases are LPT1 to LPT3 in order, with zero meaning no port there; adapterAt lists the bases
    // where the adapter is detected.
    Rig(std::array<std::uint16_t, 3> bases, std::vector<std::uint16_t> adapterAt)
    {
        adapter.setLptBase(bases);
        adapter.setDetectedPorts(std::move(adapterAt));
        // Only panel 0 is collected. The lambda captures this, so a Rig must stay where it was
        // constructed.
        QObject::connect(&status, &StatusModel::panelChanged, [this](int panel, const QString& text) {
            if (panel == 0)
                panel0.push_back(text.toStdString());
        });
    }
};

TEST(LPTCheck, AdapterOnLpt1IsFoundFirstAndGetsThirtyKilohertz)
{
    // LPT1 at 0x378 holds the adapter, so the check stops there, reports one green message and
    // sets the default 30 kHz.
    Rig rig({0x378, 0x278, 0}, {0x378});
    BusOptions options(rig.adapter, rig.status);
    options.LPTCheck();
    EXPECT_EQ(rig.panel0, (std::vector<std::string>{markup("clGreen", "Hardware detected at LPT1")}));
    EXPECT_EQ(rig.status.panel(2).toStdString(), markup("clBlack", "30 kHz"));
    EXPECT_EQ(rig.status.panel(3).toStdString(), markup("clBlack", "LPT1"));
    EXPECT_EQ(options.checkedPort(), 0);
    EXPECT_EQ(rig.adapter.PortBase(), 0x378);
    EXPECT_EQ(rig.adapter.FrequencyKHz(), 30);
}

TEST(LPTCheck, AdapterOnLpt2OnlyReportsLpt1ThenLpt2AndNeverTriesLpt3)
{
    // LPT3 would also answer, but the check ends at the first port found, so only two messages
    // appear.
    Rig rig({0x378, 0x278, 0x3BC}, {0x278, 0x3BC});
    BusOptions options(rig.adapter, rig.status);
    options.LPTCheck();
    EXPECT_EQ(rig.panel0, (std::vector<std::string>{markup("clRed", "Hardware not detected at LPT1"),
                                                    markup("clGreen", "Hardware detected at LPT2")}));
    EXPECT_EQ(rig.status.panel(3).toStdString(), markup("clBlack", "LPT2"));
    EXPECT_EQ(options.checkedPort(), 1);
    EXPECT_EQ(rig.adapter.PortBase(), 0x278);
}

TEST(LPTCheck, NoAdapterAnywhereEndsWithHardwareNotDetected)
{
    // LPT3 has no base, so only the two present ports report a miss before the final Hardware Not
    // Detected.
    Rig rig({0x378, 0x278, 0}, {});
    BusOptions options(rig.adapter, rig.status);
    options.LPTCheck();
    EXPECT_EQ(rig.panel0, (std::vector<std::string>{markup("clRed", "Hardware not detected at LPT1"),
                                                    markup("clRed", "Hardware not detected at LPT2"),
                                                    markup("clRed", "Hardware Not Detected")}));
    EXPECT_EQ(rig.status.panel(3).toStdString(), markup("clBlack", ""));
    EXPECT_EQ(options.checkedPort(), -1);
    // With no port found the frequency panel is never written, so it stays an empty string rather
    // than black markup.
    EXPECT_EQ(rig.status.panel(2).toStdString(), "");  // the frequency stays unset
}

TEST(LPTCheck, AllPortsAbsentSkipsThemSilently)
{
    // With every base zero, no per-port message is given even though 0x378 would answer, and the
    // captions still show 0x0000.
    Rig rig({0, 0, 0}, {0x378});
    BusOptions options(rig.adapter, rig.status);
    options.LPTCheck();
    EXPECT_EQ(rig.panel0, (std::vector<std::string>{markup("clRed", "Hardware Not Detected")}));
    EXPECT_EQ(options.portCaption(0).toStdString(), "LPT1: 0x0000");
    EXPECT_EQ(options.portCaption(2).toStdString(), "LPT3: 0x0000");
}

TEST(SelectPort, APortWithoutTheAdapterUnchecksEverything)
{
    Rig rig({0x378, 0x278, 0}, {0x378});
    BusOptions options(rig.adapter, rig.status);
    options.LPTCheck();
    ASSERT_EQ(options.checkedPort(), 0);
    // Port 1 holds no adapter, so selectPort fails and clears the check instead of leaving port 0
    // checked.
    EXPECT_FALSE(options.selectPort(1));
    EXPECT_EQ(options.checkedPort(), -1);
    EXPECT_FALSE(options.AdapterDetected());
}

TEST(SetI2CFrequency, ClampsToTheLimitAndZeroMeansThirty)
{
    struct Case {
        int asked, got;
    };
    // Each row is asked and expected kHz: 400 is clamped to the 100 limit, 0 becomes the default
    // 30, and 100 and 57 pass through unchanged.
    for (const Case c : {Case{400, 100}, Case{0, 30}, Case{100, 100}, Case{57, 57}}) {
        Rig rig({0x378, 0, 0}, {0x378});
        BusOptions options(rig.adapter, rig.status);
        options.SetI2CFrequency(c.asked);
        EXPECT_EQ(options.FrequencyKHz(), c.got);
        EXPECT_EQ(rig.status.panel(2).toStdString(), markup("clBlack", (std::to_string(c.got) + " kHz").c_str()));
    }
}

TEST(AddedPorts, AnAddedPortCanBeSelectedAndNamesItselfByAddress)
{
    Rig rig({0x378, 0, 0}, {0x3BC});
    BusOptions options(rig.adapter, rig.status);
    // Adding an address that is already present returns the existing index instead of a second
    // entry.
    const int index = options.addPort(0x3BC);
    EXPECT_EQ(options.addPort(0x3BC), index);  // added once
    EXPECT_EQ(options.portCaption(index).toStdString(), "Added port: 0x03BC");
    EXPECT_TRUE(options.selectPort(index));
    // An added port names itself by its four-digit hex address in the detection message.
    EXPECT_EQ(rig.status.panel(0).toStdString(), markup("clGreen", "Hardware detected at 0x03BC"));
    // parsePortAddress reads bare hex and returns 0 for empty text or a value too large for 16
    // bits, such as 12345.
    EXPECT_EQ(parsePortAddress(QStringLiteral("3bc")), 0x3BC);
    EXPECT_EQ(parsePortAddress(QStringLiteral("12345")), 0);
    EXPECT_EQ(parsePortAddress(QString()), 0);
}

// The settings hold whatever a hand edit left there; a stored entry becomes a
// port only when it could have been typed.
TEST(AddedPorts, AStoredEntryIsCheckedLikeATypedAddress)
{
    // Surrounding spaces are trimmed and hex case is ignored. A 0x prefix, a sign, non-hex text,
    // empty text, zero, 0001 below the port range, and 03BD, which is not a multiple of 4, all
    // give nullopt.
    EXPECT_EQ(storedPortAddress(QStringLiteral("03BC")), std::optional<std::uint16_t>(0x3BC));
    EXPECT_EQ(storedPortAddress(QStringLiteral(" 3bc ")), std::optional<std::uint16_t>(0x3BC));
    for (const char* bad : {"0001", "03BD", "0000", "", "12345", "-4", "0x3BC", "ZZZZ"})
        EXPECT_EQ(storedPortAddress(QString::fromLatin1(bad)), std::nullopt) << bad;
}

}  // namespace
}  // namespace tw

// Finding the parallel ports: the kernel's table, the device nodes, and opening
// them through ppdev.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "bus/adapter_switch.h"
#include "bus/parport/parport_adapter.h"
#include "bus/parport/parport_system.h"
#include "bus/parport/ppdev_port.h"
#include "parport_bench.h"
#include "services/status_model.h"

namespace tw::parport::test {
namespace {

using ::testing::IsEmpty;

TEST(ParportSystem, BasesComeFromTheKernelTableAndMapBackToTheirPort)
{
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    tree.addPort(2, 0x3BC);
    tree.addPort(3, 0xE800);  // a PCI card, beyond LPT3
    tree.addPort(1, 0);       // a device node the kernel lists no base for

    // Slot i holds the base of parport i. Parport0 gives 0x378. Parport1 is listed with base 0 and
    // leaves its slot at 0. Parport2 gives 0x3BC. Parport3 at 0xE800 has no slot, since there are
    // only three.
    EXPECT_EQ(lptBases(tree.proc()), (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
    // parportForBase still finds bases that fall outside the three slots, so 0xE800 maps back to
    // 3.
    EXPECT_EQ(parportForBase(tree.proc(), 0xE800), 3);
    EXPECT_EQ(parportForBase(tree.proc(), 0x3BC), 2);
    EXPECT_EQ(parportForBase(tree.proc(), 0x278), std::nullopt);
    // A base of 0 is never matched, even though parport1 carries it in the table.
    EXPECT_EQ(parportForBase(tree.proc(), 0), std::nullopt);
    // Every device node counts, with or without a base, in ascending order.
    EXPECT_EQ(parportDevices(tree.dev()), (std::vector<int>{0, 1, 2, 3}));

    // The adapter reads the same table through the tree's paths, so its LptBase equals lptBases
    // above.
    ParportAdapter adapter(tree.system(PpdevPort::open));
    EXPECT_EQ(adapter.LptBase(), (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
}

TEST(ParportSystem, WithoutTheParportModulesEveryBaseIsZero)
{
    // With both paths missing, the adapter reports zero bases rather than failing. Opening then
    // gives DriverFileNotFound, not DriverNotRunning.
    ParportAdapter adapter({"/nonexistent/proc/sys/dev/parport", "/nonexistent/dev", PpdevPort::open});
    EXPECT_EQ(adapter.LptBase(), (std::array<std::uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(adapter.OpenPortDriver(), Status::DriverFileNotFound);
}

TEST(ParportSystem, DeviceNodeThatCannotBeClaimedIsDriverNotRunning)
{
    // A plain file where /dev/parport0 belongs: it opens, but ppdev's claim is
    // refused, as the real node refuses a port another driver holds.
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    // ENOTTY is what the ppdev claim ioctl gets on a regular file. A node that does not exist
    // gives ENOENT instead, as the next check shows.
    const PortOpenResult opened = PpdevPort::open(tree.dev() / "parport0");
    EXPECT_EQ(opened.port, nullptr);
    EXPECT_EQ(opened.error, ENOTTY);
    EXPECT_EQ(PpdevPort::open(tree.dev() / "parport9").error, ENOENT);

    ParportAdapter adapter(tree.system(PpdevPort::open));
    // A failed claim leaves the adapter without a port. Detection at the listed base then fails,
    // and I2CStart answers HardwareNotDetected.
    EXPECT_EQ(adapter.OpenPortDriver(), Status::DriverNotRunning);
    adapter.setPortBase(0x378);
    EXPECT_FALSE(adapter.DetectAdapter(0x378));
    EXPECT_EQ(adapter.I2CStart(), Status::HardwareNotDetected);
}

// One row per driver that can hold parport0. The name labels the test case, holder is written into
// the fake tree, and detail is the text lastErrorDetail must give.
struct HeldPort {
    const char* name;
    const char* holder;  // the kernel's name for the driver holding the port
    const char* detail;
};

// gtest prints the parameter through this, so a failing row shows the holder's name.
void PrintTo(const HeldPort& held, std::ostream* out)
{
    *out << held.holder;
}

class PortHeldByAnotherDriver : public ::testing::TestWithParam<HeldPort> {};

TEST_P(PortHeldByAnotherDriver, IsDriverNotRunningNamingTheHolderWithoutClaimingIt)
{
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    tree.setHolder(0, GetParam().holder);
    std::vector<std::string> claims;
    // The opener records each node it is asked to claim and then fails. An empty list after
    // OpenPortDriver proves the holder was read from the tree and no claim was tried.
    ParportAdapter adapter(tree.system([&claims](const std::filesystem::path& device) -> PortOpenResult {
        // A real claim would sleep here until the holder lets the port go.
        claims.push_back(device.filename().string());
        return {nullptr, EINTR};
    }));

    EXPECT_EQ(adapter.OpenPortDriver(), Status::DriverNotRunning);
    EXPECT_THAT(claims, IsEmpty());
    EXPECT_EQ(adapter.lastErrorDetail(), GetParam().detail);
}

// Each detail names the holder and the step that frees the port: unloading the module, or closing
// the other program for ppdev0.
INSTANTIATE_TEST_SUITE_P(
    Parport, PortHeldByAnotherDriver,
    ::testing::Values(HeldPort{"Printer", "lp", "parport0 held by lp (sudo rmmod lp)"},
                      HeldPort{"AnotherProgram", "ppdev0",
                               "parport0 held by ppdev0 (close the other program using /dev/parport0)"},
                      HeldPort{"NetworkLink", "plip0", "parport0 held by plip0 (sudo rmmod plip)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParportSystem, HeldPortIsSkippedAndAFreeOneUsed)
{
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    tree.addPort(1, 0x278);
    tree.setHolder(0, "lp");
    // The holder "none" marks parport1 as free, while parport0, held by lp, is passed over without
    // a claim.
    tree.setHolder(1, "none");
    std::vector<std::string> claims;
    ParportBench bench;
    ParportAdapter adapter(tree.system([&](const std::filesystem::path& device) -> PortOpenResult {
        claims.push_back(device.filename().string());
        return {std::make_unique<BorrowedPort>(bench.port), 0};
    }));

    EXPECT_EQ(adapter.OpenPortDriver(), Status::Ok);
    // Only parport1 reaches the opener, so exactly one claim is recorded.
    EXPECT_EQ(claims, (std::vector<std::string>{"parport1"}));
    EXPECT_EQ(adapter.lastErrorDetail(), "");
    // DetectAdapter answers for 0x278, the base of the claimed port, and not for 0x378, the base
    // of the skipped one.
    EXPECT_TRUE(adapter.DetectAdapter(0x278));
    EXPECT_FALSE(adapter.DetectAdapter(0x378));
}

TEST(ParportSystem, PortLetGoOpensOnTheNextTry)
{
    ParportBench bench;
    bench.tree.setHolder(0, "lp");
    // A refused open leaves the same adapter usable. The next OpenPortDriver looks at the holder
    // again, succeeds now that the port is free, and clears the detail.
    EXPECT_EQ(bench.adapter.OpenPortDriver(), Status::DriverNotRunning);
    EXPECT_EQ(bench.adapter.I2CStart(), Status::HardwareNotDetected);

    bench.tree.setHolder(0, "none");  // after sudo rmmod lp
    EXPECT_EQ(bench.adapter.OpenPortDriver(), Status::Ok);
    EXPECT_EQ(bench.adapter.lastErrorDetail(), "");
    EXPECT_EQ(bench.adapter.I2CStart(), Status::Ok);
    // Ends the transaction begun by I2CStart, leaving the bench bus released.
    bench.adapter.I2CStop();
}

TEST(ParportSystem, PanelZeroShowsTheHolderAfterTheCodeText)
{
    // Wired as the program wires it: the status panels ask the adapter switch,
    // which asks the adapter in use.
    ParportBench bench;
    AdapterSwitch adapters;
    adapters.add("parport", "Parallel port", &bench.adapter);
    StatusModel status;
    status.setAdapter(&adapters);
    bench.tree.setHolder(0, "lp");

    // The code from the switch goes to ErrorMessage, which puts the adapter's detail after the
    // code text in the status panel.
    status.ErrorMessage(adapters.OpenPortDriver());

    EXPECT_EQ(status.panel(StatusModel::StatusPanel).toStdString(),
              R"(<P align="center"><FONT color="clRed">Device Driver not running: parport0 held by lp )"
              R"((sudo rmmod lp)</FONT>)");
}

TEST(ParportSystem, NodeWithoutPermissionTellsHowToGetIt)
{
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    ParportAdapter adapter(
        tree.system([](const std::filesystem::path&) -> PortOpenResult { return {nullptr, EACCES}; }));
    // EACCES from the claim gives a detail with the node's full path and how to join the lp group.
    EXPECT_EQ(adapter.OpenPortDriver(), Status::DriverNotRunning);
    EXPECT_EQ(adapter.lastErrorDetail(),
              "no access to " + (tree.dev() / "parport0").string() + " (sudo usermod -aG lp $USER, then log in again)");
}

TEST(ParportSystem, DetectAdapterAnswersOnlyWhereTheAdapterIs)
{
    ParportBench bench;
    // Only the bench's own base answers; another base and 0 do not.
    EXPECT_TRUE(bench.adapter.DetectAdapter(kBenchPortBase));
    EXPECT_FALSE(bench.adapter.DetectAdapter(0x278));
    EXPECT_FALSE(bench.adapter.DetectAdapter(0));
}

}  // namespace
}  // namespace tw::parport::test

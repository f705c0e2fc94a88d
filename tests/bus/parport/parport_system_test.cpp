// Finding the parallel ports: the kernel's table, the device nodes, and opening
// them through ppdev.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "bus/parport/parport_adapter.h"
#include "bus/parport/parport_system.h"
#include "bus/parport/ppdev_port.h"
#include "parport_bench.h"

namespace tw::parport::test {
namespace {

TEST(ParportSystem, BasesComeFromTheKernelTableAndMapBackToTheirPort)
{
    FakeSystemTree tree;
    tree.addPort(0, 0x378);
    tree.addPort(2, 0x3BC);
    tree.addPort(3, 0xE800);  // a PCI card, beyond LPT3
    tree.addPort(1, 0);       // a device node the kernel lists no base for

    EXPECT_EQ(lptBases(tree.proc()), (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
    EXPECT_EQ(parportForBase(tree.proc(), 0xE800), 3);
    EXPECT_EQ(parportForBase(tree.proc(), 0x3BC), 2);
    EXPECT_EQ(parportForBase(tree.proc(), 0x278), std::nullopt);
    EXPECT_EQ(parportForBase(tree.proc(), 0), std::nullopt);
    EXPECT_EQ(parportDevices(tree.dev()), (std::vector<int>{0, 1, 2, 3}));

    ParportAdapter adapter(tree.system(PpdevPort::open));
    EXPECT_EQ(adapter.LptBase(), (std::array<std::uint16_t, 3>{0x378, 0, 0x3BC}));
}

TEST(ParportSystem, WithoutTheParportModulesEveryBaseIsZero)
{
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
    const PortOpenResult opened = PpdevPort::open(tree.dev() / "parport0");
    EXPECT_EQ(opened.port, nullptr);
    EXPECT_EQ(opened.error, ENOTTY);
    EXPECT_EQ(PpdevPort::open(tree.dev() / "parport9").error, ENOENT);

    ParportAdapter adapter(tree.system(PpdevPort::open));
    EXPECT_EQ(adapter.OpenPortDriver(), Status::DriverNotRunning);
    adapter.setPortBase(0x378);
    EXPECT_FALSE(adapter.DetectAdapter(0x378));
    EXPECT_EQ(adapter.I2CStart(), Status::HardwareNotDetected);
}

TEST(ParportSystem, DetectAdapterAnswersOnlyWhereTheAdapterIs)
{
    ParportBench bench;
    EXPECT_TRUE(bench.adapter.DetectAdapter(kBenchPortBase));
    EXPECT_FALSE(bench.adapter.DetectAdapter(0x278));
    EXPECT_FALSE(bench.adapter.DetectAdapter(0));
}

}  // namespace
}  // namespace tw::parport::test

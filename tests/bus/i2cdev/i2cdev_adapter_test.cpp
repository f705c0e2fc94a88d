// The i2c-dev adapter against a fake kernel: the message lists it hands to
// I2C_RDWR, the kernel's errors as status codes, the bus list from sysfs, the
// guard in front of a PC's SPD EEPROMs, and the conformance suite over the fake
// kernel wired to the simulated board.
#include <gtest/gtest.h>

#include "bus/adapter_conformance.h"
#include "bus/i2cdev/fake_kernel.h"
#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/monitor/bus_recorder.h"
#include "bus/register_access.h"
#include "bus/scripted_adapter.h"
#include "bus/sim/simulated_adapter.h"

namespace tw::test {
namespace {

using i2cdev::I2cDevAdapter;

// The kernel is declared before the adapter, so it is built first and destroyed after it; the
// adapter can still reach the kernel while it is being destroyed.
struct Rig {
    FakeKernel kernel;
    I2cDevAdapter adapter{1, kernel};
    // A default Device opens, offers plain I2C and SMBus quick, and has no board, so FakeKernel
    // answers every read message with zeros.
    Rig() { kernel.devices["/dev/i2c-1"] = {}; }
};

// One helper call and the single transfer line it must produce. The line uses describe's notation,
// which prints the 8-bit address shifted right: 0x40 becomes 0x20.
struct ShapeCase {
    const char* name;
    std::function<StatusCode(I2CAdapter&)> shape;
    const char* messages;
};

// Worked case: WriteByte(0x40, register 0x03, 0x7F) is one write of two bytes to 0x40 >> 1 = 0x20,
// giving "w2@0x20 03 7f".
const ShapeCase kShapes[] = {
    {"WriteByte", [](I2CAdapter& b) { return WriteByte(b, 0x40, 0x03, 0x7F); }, "w2@0x20 03 7f"},
    {"WriteWord", [](I2CAdapter& b) { return WriteWord(b, 0x40, 0x02, 0x12, 0x34); }, "w3@0x20 02 12 34"},
    {"WriteOneByte", [](I2CAdapter& b) { return WriteOneByte(b, 0x70, 0x05); }, "w1@0x38 05"},
    {"ReadDirect",
     [](I2CAdapter& b) {
         std::array<std::uint8_t, 2> v{};
         return ReadDirect(b, 0x40, v);
     },
     "r2@0x20"},
    {"ReadByte (write then read)",
     [](I2CAdapter& b) {
         std::uint8_t v = 0;
         // A register read is a pointer write followed by a read. Both go out in the same
         // I2C_RDWR: 0xA0 >> 1 = 0x50 gives "w1@0x50 10 r1@0x50".
         return ReadBytes(b, 0xA0, 0x10, {&v, 1});
     },
     "w1@0x50 10 r1@0x50"},
    {"ReadBytes (write then read)",
     [](I2CAdapter& b) {
         std::array<std::uint8_t, 4> v{};
         return ReadBytes(b, 0x90, 0x00, v);
     },
     "w1@0x48 00 r4@0x48"},
};

TEST(I2cDevAdapter, EachShapeIsOneKernelTransferOfWholeMessages)
{
    // Each case gets a fresh Rig so that transfers from earlier cases never show up in its line.
    for (const ShapeCase& c : kShapes) {
        Rig rig;
        EXPECT_EQ(c.shape(rig.adapter), Status::Ok) << c.name;
        // Exactly one line means exactly one readWrite call for the whole shape.
        EXPECT_EQ(rig.kernel.transfers, std::vector<std::string>{c.messages}) << c.name;
    }
}

TEST(I2cDevAdapter, AReadChainIsOneTransferAndTheBytesArriveAtItsEnd)
{
    Rig rig;
    sim::SimulatedAdapter board;  // a 24C02 at 0xA0
    board.setPortBase(0x378);
    std::int64_t now = 0;
    board.bus().setClock([&now] { return now; });
    rig.kernel.devices["/dev/i2c-1"].board = &board;
    // This writes straight to the board, not through the adapter, so the kernel records no
    // transfer for it. The first byte 0x00 is the word address, and 0x11, 0x22 and 0x33 land at 0,
    // 1 and 2.
    ASSERT_EQ(WriteDirect(board, 0xA0, std::array<std::uint8_t, 4>{0x00, 0x11, 0x22, 0x33}), Status::Ok);
    now += 10000;  // past the write cycle

    RegisterAccess access(rig.adapter, {}, [] { return 0xA0; });
    std::array<std::uint8_t, 2> first{}, second{};
    // Because of the &&, the second read is queued only if the first one succeeds. Both reads end
    // up as four messages in a single I2C_RDWR.
    const StatusCode code = access.chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
        (void)(t.readRegister(0xA0, 0x00, first) && t.readRegister(0xA0, 0x01, second));
    });
    EXPECT_EQ(code, Status::Ok);
    EXPECT_EQ(rig.kernel.transfers, std::vector<std::string>{"w1@0x50 00 r2@0x50 w1@0x50 01 r2@0x50"});
    // The reads overlap: one from 0x00 gives 11 22 and one from 0x01 gives 22 33. This shows that
    // each pointer write took effect inside the one transfer.
    EXPECT_EQ(first, (std::array<std::uint8_t, 2>{0x11, 0x22}));
    EXPECT_EQ(second, (std::array<std::uint8_t, 2>{0x22, 0x33}));
}

// The error is a positive errno. The test negates it to match the kernel's -errno convention.
struct ErrnoCase {
    int error;
    StatusCode code;
    const char* recorded;  // what the bus monitor writes down
};

// Several errnos share one code: EOPNOTSUPP and EINVAL both map to TransferNotSupported, and EIO
// and EPROTO both map to BusError. Only an address refusal is recorded as the address byte with a
// star.
const ErrnoCase kErrnos[] = {
    {ENXIO, Status::AddressNack, "S 40* P"},
    {EREMOTEIO, Status::NackUnplaced, "S(14) P"},
    {ETIMEDOUT, Status::BusTimeout, "S(15) P"},
    {EAGAIN, Status::ArbitrationLost, "S(16) P"},
    {EBUSY, Status::BusBusy, "S(17) P"},
    {EOPNOTSUPP, Status::TransferNotSupported, "S(1A) P"},
    {EINVAL, Status::TransferNotSupported, "S(1A) P"},
    {EIO, Status::BusError, "S(1B) P"},
    {EPROTO, Status::BusError, "S(1B) P"},
    {ENODEV, Status::AdapterNotFunctioning, "S(FE) P"},
    {ESHUTDOWN, Status::AdapterNotFunctioning, "S(FE) P"},
};

TEST(I2cDevAdapter, KernelErrorsBecomeStatusCodesAndTheMonitorShowsThem)
{
    for (const ErrnoCase& c : kErrnos) {
        Rig rig;
        BusRecorder recorder(rig.adapter);
        // FakeKernel returns nextError once and then clears it, so only this transfer fails.
        rig.kernel.devices["/dev/i2c-1"].nextError = -c.error;
        EXPECT_EQ(WriteByte(recorder, 0x40, 0x00, 0x01), c.code) << "errno " << c.error;
        // The recorder keeps one log entry per transaction.
        ASSERT_EQ(recorder.log().size(), 1u);
        EXPECT_EQ(recorder.log().at(0).transcript(), c.recorded) << "errno " << c.error;
        EXPECT_EQ(recorder.log().at(0).status, c.code) << "errno " << c.error;
    }
}

TEST(I2cDevAdapter, OpeningSaysWhatToDo)
{
    struct Case {
        int error;
        StatusCode code;
        const char* detailHas;
    };
    for (const Case c : {Case{-EACCES, Status::PermissionDenied, "i2c group"},
                         Case{-EPERM, Status::PermissionDenied, "udev rule"},
                         Case{-ENOENT, Status::DriverFileNotFound, "modprobe i2c-dev"}}) {
        FakeKernel kernel;
        // No entry is made for ENOENT. FakeKernel::open already returns -ENOENT when it cannot
        // find the path.
        if (c.error != -ENOENT)
            kernel.devices["/dev/i2c-3"].openError = c.error;
        I2cDevAdapter adapter(3, kernel);
        EXPECT_EQ(adapter.OpenPortDriver(), c.code);
        EXPECT_NE(adapter.lastErrorDetail().find("/dev/i2c-3"), std::string::npos);
        EXPECT_NE(adapter.lastErrorDetail().find(c.detailHas), std::string::npos) << adapter.lastErrorDetail();
        EXPECT_FALSE(adapter.AdapterPresent());
        // After a failed open, each later call returns the open's code and never reaches
        // readWrite.
        EXPECT_EQ(WriteByte(adapter, 0x40, 0, 0), c.code);  // and nothing reached the kernel
        EXPECT_TRUE(kernel.transfers.empty());
    }
}

TEST(I2cDevAdapter, ABusWithoutPlainI2cTransfersSaysSoAndSendsNothing)
{
    Rig rig;
    // Without kFuncI2c, the adapter refuses before it calls readWrite.
    rig.kernel.devices["/dev/i2c-1"].funcs = i2cdev::kFuncSmbusQuick;  // an SMBus-only controller
    EXPECT_EQ(WriteByte(rig.adapter, 0x40, 0, 0), Status::TransferNotSupported);
    EXPECT_TRUE(rig.kernel.transfers.empty());
}

TEST(I2cDevAdapter, ByteLevelOperationsAreRefusedWithTheirOwnCode)
{
    Rig rig;
    // The adapter only sends whole messages. Byte-level calls get NotAsMessages, and the byte
    // status they report is neither Ack nor Nack.
    EXPECT_EQ(rig.adapter.I2CStart(), Status::NotAsMessages);
    std::uint8_t status = 0;
    (void)rig.adapter.I2CGetByte(0, status);
    EXPECT_NE(status, Ack);
    EXPECT_NE(status, Nack);
    EXPECT_TRUE(rig.kernel.transfers.empty());
}

TEST(I2cDevAdapter, BusesAreListedFromSysfsByNumberWithNameAndFunctionality)
{
    FakeKernel kernel;
    // The listing is unsorted and holds entries that are not buses. Only the three i2c-<number>
    // entries survive, and they are ordered by number, so 10 comes after 2. The name's trailing
    // newline is dropped.
    kernel.directories["/sys/class/i2c-adapter"] = {"i2c-10", "i2c-2", "i2c-x", "power", "i2c-0"};
    kernel.files["/sys/class/i2c-adapter/i2c-0/name"] = "SMBus I801 adapter at efa0\n";
    kernel.files["/sys/class/i2c-adapter/i2c-2/name"] = "i2c-tiny-usb at bus 001 device 004\n";
    kernel.files["/sys/class/i2c-adapter/i2c-10/name"] = "MCP2221 usb-i2c bridge\n";
    kernel.devices["/dev/i2c-0"].funcs = i2cdev::kFuncSmbusQuick;
    kernel.devices["/dev/i2c-2"] = {};
    // A device that fails to open still appears in the list, but its funcs is left at zero.
    kernel.devices["/dev/i2c-10"].openError = -EACCES;

    const auto buses = i2cdev::listBuses(kernel);
    ASSERT_EQ(buses.size(), 3u);
    EXPECT_EQ(buses[0].number, 0);
    EXPECT_EQ(buses[0].name, "SMBus I801 adapter at efa0");
    EXPECT_EQ(buses[0].funcs, i2cdev::kFuncSmbusQuick);
    EXPECT_EQ(buses[1].number, 2);
    EXPECT_EQ(buses[1].name, "i2c-tiny-usb at bus 001 device 004");
    EXPECT_EQ(buses[1].funcs, i2cdev::kFuncI2c | i2cdev::kFuncSmbusQuick);
    EXPECT_EQ(buses[2].number, 10);
    EXPECT_FALSE(buses[2].funcs);  // could not be opened: unknown
    // Every device opened to query its functionality is closed again.
    EXPECT_EQ(kernel.opened, kernel.closed);
    EXPECT_TRUE(i2cdev::isPcSmbus(buses[0].name));
    EXPECT_FALSE(i2cdev::isPcSmbus(buses[1].name));
}

// The bus name lets the adapter decide whether it is on a PC SMBus. The confirm callback records
// each question and returns whatever answer currently holds.
struct SpdRig : Rig {
    std::vector<std::string> asked;
    bool answer = false;
    SpdRig(const char* name)
    {
        adapter.setBusName(name);
        adapter.setConfirm([this](const std::string& q) {
            asked.push_back(q);
            return answer;
        });
    }
};

TEST(I2cDevAdapter, WritesToSpdAddressesOnAPcSmbusAreConfirmedOncePerRun)
{
    // A refused write leaves nothing confirmed. The write to 0xAE asks a second time, and the
    // write to 0xA0 is then sent without asking.
    SpdRig rig("SMBus PIIX4 adapter port 0 at 0b00");
    // Refused: nothing goes out, and the next write asks again.
    EXPECT_EQ(WriteByte(rig.adapter, 0xA2, 0x00, 0x55), Status::SpdWriteNotConfirmed);
    EXPECT_TRUE(rig.kernel.transfers.empty());
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_NE(rig.asked[0].find("SPD"), std::string::npos);
    rig.answer = true;
    EXPECT_EQ(WriteByte(rig.adapter, 0xAE, 0x00, 0x55), Status::Ok);
    EXPECT_EQ(WriteOneByte(rig.adapter, 0xA0, 0x00), Status::Ok);
    EXPECT_EQ(rig.asked.size(), 2u);  // once confirmed, not asked again this run
    EXPECT_EQ(rig.kernel.transfers.size(), 2u);
}

TEST(I2cDevAdapter, ReadsAndOtherAddressesAndOtherBusesAreNotAsked)
{
    SpdRig smbus("SMBus I801 adapter at efa0");
    std::array<std::uint8_t, 2> out{};
    // ReadBytes does send a pointer write to 0xA0, but it is part of a read and is not asked
    // about. The writes to 0x5C and 0xB0 fall outside the guarded addresses.
    EXPECT_EQ(ReadBytes(smbus.adapter, 0xA0, 0x00, out), Status::Ok);  // the pointer before a read
    EXPECT_EQ(ReadDirect(smbus.adapter, 0xA0, out), Status::Ok);
    EXPECT_EQ(WriteByte(smbus.adapter, 0x5C, 0x00, 0x01), Status::Ok);
    EXPECT_EQ(WriteByte(smbus.adapter, 0xB0, 0x00, 0x01), Status::Ok);
    EXPECT_TRUE(smbus.asked.empty());

    // isPcSmbus rejects this name, so no write on this bus is guarded.
    SpdRig usb("i2c-tiny-usb at bus 001 device 004");
    EXPECT_EQ(WriteByte(usb.adapter, 0xA0, 0x00, 0x01), Status::Ok);
    EXPECT_TRUE(usb.asked.empty());
}

AdapterRig i2cDevRig()
{
    auto board = std::make_shared<sim::SimulatedAdapter>();
    // The clock state is shared: the board's clock reads it and the rig's advance function adds to
    // it, so it outlives this function.
    auto now = std::make_shared<std::int64_t>(0);
    board->bus().setClock([now] { return *now; });
    board->setPortBase(0x378);
    auto kernel = std::make_shared<FakeKernel>();
    kernel->devices["/dev/i2c-7"].board = board.get();
    // The adapter keeps the kernel and the board alive as long as the rig, and
    // longer than itself: its destructor closes the device through the kernel,
    // so they are held by a base that is destroyed after it.
    struct Kept {
        std::shared_ptr<FakeKernel> kernel;
        std::shared_ptr<sim::SimulatedAdapter> board;
    };
    // Kept comes first among the bases. It is therefore built before I2cDevAdapter, whose
    // initializer dereferences Kept's kernel, and destroyed after it.
    struct Owned : Kept, I2cDevAdapter {
        Owned(std::shared_ptr<FakeKernel> k, std::shared_ptr<sim::SimulatedAdapter> b)
            : Kept{std::move(k), std::move(b)}, I2cDevAdapter(7, *kernel)
        {
        }
    };
    // The rig owns the adapter. Its second element moves the board's clock forward by the given
    // count.
    AdapterRig rig{std::make_shared<Owned>(kernel, board), [now](int us) { *now += us; }, {}};
    // The adapter has no byte-level operations, as the refusal test above shows.
    rig.byteLevel = false;
    return rig;
}

// Each instance takes its name from the RigFactory's name.
INSTANTIATE_TEST_SUITE_P(I2cDev, AdapterConformance, ::testing::Values(RigFactory{"I2cDevOverSimulatedBoard", i2cDevRig}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test

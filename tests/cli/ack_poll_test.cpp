// Acknowledge polling after page writes on the simulated 24C256, whose clock
// moves only when the test's delay lets time pass.
#include <gtest/gtest.h>

#include <memory>

#include "bus/i2cdev/fake_kernel.h"
#include "bus/scripted_adapter.h"
#include "bus/sim/simulated_adapter.h"
#include "cli/ack_poll.h"
#include "cli/cli_bus.h"
#include "memory/eeprom_transfer.h"
#include "support/recording_delay.h"

namespace tw::cli {
namespace {

class AckPoll : public testing::Test {
protected:
    AckPoll()
    {
        simulated.setPortBase(0x378);
        EXPECT_TRUE(simulated.plugInForWindow("24C256", 0xA0));
        simulated.bus().setClock([this] { return *now; });
        delay.onDelay = [this](std::int32_t us) { *now += us; };
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }

    // Microseconds waited by a whole-device write of the image.
    std::int64_t write(BusDelay& wait)
    {
        const std::int64_t before = *now;
        EepromTransfers transfers(bus, wait);
        EXPECT_EQ(transfers.writePages(target, 64, image, kWriteTimeMicros, {}).code, Status::Ok);
        return *now - before;
    }

    static constexpr std::int32_t kWriteTimeMicros = 10000;
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(0);
    sim::SimulatedAdapter simulated;
    ScriptedAdapter bus{&simulated};
    test::RecordingDelay delay;
    EepromTarget target{0xA0, 32768, 2, 1};
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(32768);
};

TEST_F(AckPoll, WaitsLessThanTheFixedWriteTime)
{
    const std::int64_t fixed = write(delay);
    EXPECT_EQ(fixed, 512LL * kWriteTimeMicros);
    AckPollDelay poll(bus, delay, 0xA0, 50000);
    const std::int64_t polled = write(poll);
    EXPECT_LT(polled, fixed);
    EXPECT_FALSE(poll.timedOut());
    // The chip programs a page in 5 ms: each wait ends within one poll step of it.
    EXPECT_LE(polled, 512LL * (5000 + AckPollDelay::kPollStepMicros));
    EXPECT_GE(polled, 512LL * 5000);
}

TEST_F(AckPoll, NothingButAPollMeetsTheBusyChip)
{
    AckPollDelay poll(bus, delay, 0xA0, 50000);
    bus.clearTranscript();
    (void)write(poll);
    std::vector<std::uint8_t> read(image.size());
    EepromTransfers transfers(bus, poll);
    EXPECT_EQ(transfers.readAll(target, read).code, Status::Ok);
    EXPECT_EQ(read, image);
    // Every refused address is a bare poll, START, address, STOP; every page
    // write and the read that follows the last page met an answering chip.
    const std::string transcript = bus.transcript();
    std::size_t from = 0;
    int refused = 0;
    while (from < transcript.size()) {
        std::size_t end = transcript.find(" P", from);
        ASSERT_NE(end, std::string::npos);
        const std::string transaction = transcript.substr(from, end + 2 - from);
        if (transaction.find('*') != std::string::npos) {
            EXPECT_EQ(transaction, "S A0* P");
            ++refused;
        }
        from = end + 3;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(poll.polls(), refused + 512);
}

// --adapter i2cdev:1 over a fake kernel whose bus is the simulated board: no
// port is looked for, and a poll is a write message without bytes.
TEST_F(AckPoll, OnAKernelBusPollsWithAnAddressOnlyMessage)
{
    test::FakeKernel kernel;
    kernel.directories["/sys/class/i2c-adapter"] = {"i2c-1"};
    kernel.files["/sys/class/i2c-adapter/i2c-1/name"] = "i2c-tiny-usb at bus 001 device 005\n";
    kernel.devices["/dev/i2c-1"].board = &simulated;
    BusArgs args;
    args.adapter = AdapterArg{AdapterArg::Kind::I2cDev, {}, 1};
    StatusCode code = Status::Ok;
    QString message;
    const auto cliBus = CliBus::open(args, code, message, &kernel);
    ASSERT_TRUE(cliBus) << message.toStdString();
    ASSERT_TRUE(cliBus->adapter().movesMessages());

    AckPollDelay poll(cliBus->adapter(), delay, 0xA0, 50000);
    EepromTransfers transfers(cliBus->adapter(), poll);
    const std::vector<std::uint8_t> page(image.begin(), image.begin() + 64);
    ASSERT_EQ(transfers.writePages({0xA0, 64, 2, 1}, 64, page, kWriteTimeMicros, {}).code, Status::Ok);
    ASSERT_GE(kernel.transfers.size(), 3u);  // the page, a refused poll at least, the answered one
    EXPECT_EQ(kernel.transfers.front().substr(0, 16), "w66@0x50 00 00 0");
    for (std::size_t i = 1; i < kernel.transfers.size(); ++i)
        EXPECT_EQ(kernel.transfers[i], "w0@0x50");
    EXPECT_EQ(poll.polls(), static_cast<int>(kernel.transfers.size()) - 1);
    EXPECT_FALSE(poll.timedOut());
    EXPECT_LT(*now, kWriteTimeMicros);
}

TEST_F(AckPoll, GivesUpAfterItsTimeout)
{
    AckPollDelay poll(bus, delay, 0xAE, 2000);  // nobody answers at 0xAE
    poll.I2CDelay(kWriteTimeMicros);
    EXPECT_TRUE(poll.timedOut());
    EXPECT_EQ(poll.waitedMicros(), 2000);
    EXPECT_EQ(*now, 2000);
}

}  // namespace
}  // namespace tw::cli

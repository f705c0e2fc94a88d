// A kernel I²C bus in the frame, over a fake kernel whose bus is the simulated
// board: choosing it on Options ▸ Adapter, what the status bar says of it, a
// window's Read All as one kernel transfer, and the SPD question on a PC's SMBus.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <cerrno>
#include <memory>

#include "bus/adapter_switch.h"
#include "bus/i2cdev/fake_kernel.h"
#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/sim/serial_eeprom.h"
#include "memory/small_ee.h"
#include "services/status_table.h"
#include "shell/adapter_choice.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"

using namespace tw;

namespace {

// The simulated bus is the first adapter; /dev/i2c-1 the second, named as given.
struct KernelRig {
    test::TestContext ctx;
    sim::SimulatedAdapter board;
    std::int64_t now = 0;
    test::FakeKernel kernel;
    AdapterSwitch adapters;
    std::vector<std::unique_ptr<i2cdev::I2cDevAdapter>> buses;
    std::unique_ptr<ProgramAdapters> choice;
    WindowRegistry registry;
    std::unique_ptr<TfrmMain> frame;

    explicit KernelRig(const std::string& busName, int openError = 0)
    {
        sim::BoardDescription description = board.board();
        description.chips = {{"24C02", 0xA0}};
        board.loadBoard(description);
        board.setPortBase(0x378);
        board.bus().setClock([this] { return now; });
        ctx.delay.onDelay = [this](std::int32_t us) { now += us; };
        kernel.directories["/sys/class/i2c-adapter"] = {"i2c-1"};
        kernel.files["/sys/class/i2c-adapter/i2c-1/name"] = busName + "\n";
        kernel.devices["/dev/i2c-1"].board = &board;
        kernel.devices["/dev/i2c-1"].openError = openError;
        adapters.add("simulated", "Simulated bus", &ctx.adapter);
        buses = addKernelBuses(adapters, kernel, ctx.prompter);
        choice = std::make_unique<ProgramAdapters>(adapters, nullptr);
        ctx.context.adapter = &adapters;
        ctx.status.setAdapter(&adapters);
        ctx.context.adapterChoice = choice.get();
        registerWindows(registry);
        frame = std::make_unique<TfrmMain>(ctx.context, registry);
        frame->findChild<QAction*>(QStringLiteral("mnuAdapter_i2cdev-1"))->trigger();
    }
    ~KernelRig()
    {
        frame.reset();
        QSettings().clear();
    }
    sim::SerialEeprom& chip() { return *dynamic_cast<sim::SerialEeprom*>(board.bus().chips().front().chip.get()); }
    TfrmSmallEE* open2K()
    {
        auto* window = qobject_cast<TfrmSmallEE*>(frame->launch(QStringLiteral("mnu2K")));
        kernel.transfers.clear();
        return window;
    }
    static void click(QWidget* window, const char* name)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
};

}  // namespace

class KernelBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::isolateSettings(); }

    // The status bar names the bus, the port panel its device, and no port of
    // the Options menu can be chosen while a kernel bus drives the program.
    void choosingAKernelBusShowsItInsteadOfAPort()
    {
        KernelRig rig("i2c-tiny-usb at bus 001 device 005");
        QCOMPARE(rig.frame->findChild<QLabel*>(QStringLiteral("lblAdapter"))->text(),
                 QStringLiteral("I²C bus 1: i2c-tiny-usb at bus 001 device 005 (Linux i2c-dev)"));
        QCOMPARE(rig.ctx.status.panel(StatusModel::StatusPanel),
                 panelMarkup(QStringLiteral("clGreen"), QStringLiteral("Hardware detected at i2c-1")));
        QCOMPARE(rig.ctx.status.panel(StatusModel::PortPanel),
                 panelMarkup(QStringLiteral("clBlack"), QStringLiteral("i2c-1")));
        QCOMPARE(rig.ctx.status.panel(StatusModel::FrequencyPanel),
                 panelMarkup(QStringLiteral("clBlack"), QStringLiteral("Kernel clock")));
        for (const char* port : {"LPT1", "LPT2", "LPT3"})
            QVERIFY(!rig.frame->findChild<QAction*>(QString::fromLatin1(port))->isEnabled());
        QCOMPARE(QSettings().value("adapter").toString(), QStringLiteral("i2cdev-1"));
        // The port check touched no bus: the device was only opened.
        QVERIFY(rig.kernel.transfers.empty());
    }

    void aBusThatWillNotOpenSaysWhyInTheStatusBar()
    {
        KernelRig rig("CH341 I2C USB bus 001 device 004", -EACCES);
        const QString status = rig.ctx.status.panel(StatusModel::StatusPanel);
        QVERIFY2(status.contains(QStringLiteral("Hardware not detected at i2c-1: /dev/i2c-1: permission denied. "
                                                "Add yourself to the i2c group")),
                 qPrintable(status));
        QCOMPARE(rig.ctx.status.panel(StatusModel::PortPanel), panelMarkup(QStringLiteral("clBlack"), QString()));
    }

    // The whole 256 bytes in one I2C_RDWR: the word address, then the read.
    void readAllGoesOutAsOneTransfer()
    {
        KernelRig rig("i2c-tiny-usb at bus 001 device 005");
        for (int i = 0; i < 256; ++i)
            rig.chip().memory()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
        TfrmSmallEE* w = rig.open2K();
        KernelRig::click(w, "btnRead");
        QCOMPARE(rig.kernel.transfers, std::vector<std::string>{"w1@0x50 00 r256@0x50"});
        QCOMPARE(w->cells().hexText(0x00), QStringLiteral("FF"));
        QCOMPARE(w->cells().hexText(0xA5), QStringLiteral("5A"));
        QCOMPARE(rig.ctx.status.panel(StatusModel::StatusPanel),
                 panelMarkup(QStringLiteral("clGreen"), QStringLiteral("Transmission successful")));
    }

    // A PC's SMBus: a write to 0x50–0x57 asks first. No sends nothing and says
    // so; Yes sends it, and the run is not asked again.
    void anSpdWriteIsAskedForOnceARun()
    {
        KernelRig rig("SMBus I801 adapter at efa0");
        rig.chip().memory()[0] = 0x11;
        TfrmSmallEE* w = rig.open2K();
        w->cells().editHexText(0x00, "5A");
        auto& asked = rig.ctx.prompter.asked;
        asked.clear();

        rig.ctx.prompter.answers = {QMessageBox::No};
        KernelRig::click(w, "btnWriteOne");
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked.front().caption, QStringLiteral("SPD EEPROM"));
        QVERIFY(asked.front().text.startsWith(QStringLiteral("SMBus I801 adapter at efa0 is a PC's SMBus")));
        QVERIFY(rig.kernel.transfers.empty());
        QCOMPARE(rig.chip().memory()[0], 0x11);
        QVERIFY(rig.ctx.status.panel(StatusModel::StatusPanel)
                    .contains(QStringLiteral("Not sent: writing to a memory module's SPD EEPROM was not confirmed")));

        rig.ctx.prompter.answers = {QMessageBox::Yes};
        KernelRig::click(w, "btnWriteOne");
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(rig.kernel.transfers, std::vector<std::string>{"w2@0x50 00 5a"});
        QCOMPARE(rig.chip().memory()[0], 0x5A);

        rig.now += 10000;  // past the write cycle
        w->cells().editHexText(0x00, "A5");
        KernelRig::click(w, "btnWriteOne");
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(rig.kernel.transfers.back(), "w2@0x50 00 a5");
    }
};

QTEST_MAIN(KernelBusTest)
#include "kernel_bus_test.moc"

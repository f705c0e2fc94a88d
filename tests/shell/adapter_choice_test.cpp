/*
 * These Qt Test cases cover the Options menu's adapter choice. They build a real TfrmMain over an
 * AdapterSwitch that holds scripted adapters, or a parallel-port adapter pointed at an empty
 * directory. They check that triggering an adapter's action updates lblAdapter, reruns the port
 * check, and stores the key under "adapter" in QSettings. They also check that bus calls then
 * reach the chosen adapter, that a switch to a portless adapter leaves ports and panels as a start
 * on it would, and that the parallel port's wirings can be chosen and kept. isolateSettings plus a
 * clear before each test keep stored choices from crossing tests.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "bus/adapter_switch.h"
#include "bus/parport/parport_adapter.h"
#include "shell/adapter_choice.h"
#include "shell/main_window.h"
#include "support/test_context.h"

using namespace tw;

// The Options menu's choice of adapter: switching checks the ports again on the
// new adapter, the status bar says which one is in use, the settings keep it.
class AdapterChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::isolateSettings(); }
    // Each test starts with no stored adapter or wiring, so restore and the frame's start-up see
    // only what the test itself writes.
    void init() { QSettings().clear(); }

    void switchingAdaptersRerunsThePortCheckAndIsRemembered()
    {
        test::TestContext ctx;
        // An empty detected-port list makes the port check find nothing once this adapter is
        // chosen.
        ScriptedAdapter other;  // a second adapter with nothing plugged in
        other.setDetectedPorts({});
        AdapterSwitch adapters;
        adapters.add("first", "First adapter", &ctx.adapter);
        adapters.add("second", "Second adapter", &other);
        // The second argument is null here; the wiring test passes the parallel-port adapter in
        // that place.
        ProgramAdapters choice(adapters, nullptr);
        // The context must point at the switch and the choice before the frame is built, because
        // the frame's constructor already runs the port check and builds the Adapter menu, as the
        // checks right after construction show.
        ctx.context.adapter = &adapters;
        ctx.context.adapterChoice = &choice;
        WindowRegistry registry;
        TfrmMain frame(ctx.context, registry);

        auto* indicator = frame.findChild<QLabel*>(QStringLiteral("lblAdapter"));
        QCOMPARE(indicator->text(), QStringLiteral("First adapter"));
        QVERIFY(frame.findChild<QAction*>(QStringLiteral("mnuAdapter_first"))->isChecked());
        // The first adapter is ctx.adapter, which the port check finds on LPT1.
        QVERIFY(ctx.panel0().contains(QStringLiteral("Hardware detected at LPT1")));

        frame.findChild<QAction*>(QStringLiteral("mnuAdapter_second"))->trigger();
        QCOMPARE(indicator->text(), QStringLiteral("Second adapter"));
        // Choosing the second adapter reruns the port check on it, and with no detected port it
        // ends with Hardware Not Detected.
        QVERIFY(ctx.panel0().contains(QStringLiteral("Hardware Not Detected")));
        // LPT1 loses its check mark because the new check found no port.
        QVERIFY(!frame.findChild<QAction*>(QStringLiteral("LPT1"))->isChecked());
        // The chosen adapter's key is written to the settings as soon as it is triggered.
        QCOMPARE(QSettings().value("adapter").toString(), QStringLiteral("second"));
        // The bus operations now go to the second adapter.
        (void)adapters.I2CStart();
        adapters.I2CStop();
        QCOMPARE(other.transcript(), "S P");
        // The wiring submenu stays disabled while a scripted adapter is chosen.
        QVERIFY(!frame.findChild<QMenu*>(QStringLiteral("mnuWiring"))->isEnabled());

        // A second ProgramAdapters over the same switch reads the stored key. restore() switches
        // back to second even though first was just selected directly.
        ProgramAdapters again(adapters, nullptr);
        adapters.select("first");
        again.restore();
        QCOMPARE(adapters.current(), std::string("second"));
    }

    // Switching to an adapter on a machine without ports leaves the Options
    // menu and the panels as a start on that adapter leaves them.
    void switchingToAnAdapterWithoutPortsLeavesTheStateOfAStart()
    {
        // Zero bases for all three LPT ports and no detected ports make a machine without parallel
        // ports.
        auto portlessAdapter = [] {
            auto adapter = std::make_unique<ScriptedAdapter>();
            adapter->setLptBase({0, 0, 0});
            adapter->setDetectedPorts({});
            return adapter;
        };
        // This reduces each LPT action to its caption, checked state and enabled state, so two
        // frames can be compared as plain string lists.
        auto portItems = [](const TfrmMain& frame) {
            QStringList items;
            for (const char* name : {"LPT1", "LPT2", "LPT3"}) {
                const auto* action = frame.findChild<QAction*>(QString::fromLatin1(name));
                items << QStringLiteral("%1 %2 %3").arg(action->text(), action->isChecked() ? "checked" : "-",
                                                        action->isEnabled() ? "enabled" : "disabled");
            }
            return items;
        };
        WindowRegistry registry;

        // The reference frame starts directly on a portless adapter, with no switch and no adapter
        // choice.
        test::TestContext started;
        const auto alone = portlessAdapter();
        started.context.adapter = alone.get();
        started.status.setAdapter(alone.get());
        TfrmMain fresh(started.context, registry);

        test::TestContext ctx;
        const auto portless = portlessAdapter();
        AdapterSwitch adapters;
        adapters.add("first", "First adapter", &ctx.adapter);
        adapters.add("second", "Second adapter", portless.get());
        ProgramAdapters choice(adapters, nullptr);
        ctx.context.adapter = &adapters;
        ctx.context.adapterChoice = &choice;
        TfrmMain frame(ctx.context, registry);
        // Before the switch the frequency panel shows a kHz value, so the equality below proves
        // the switch reset it to a fresh start's state.
        QVERIFY(ctx.status.panel(StatusModel::FrequencyPanel).contains(QStringLiteral("kHz")));
        frame.findChild<QAction*>(QStringLiteral("mnuAdapter_second"))->trigger();

        // Captions, checks and enabled states of the three port items must match those of the
        // frame that started portless.
        QCOMPARE(portItems(frame), portItems(fresh));
        for (int panel : {StatusModel::StatusPanel, StatusModel::FrequencyPanel, StatusModel::PortPanel})
            QCOMPARE(ctx.status.panel(panel), started.status.panel(panel));
    }

    void theParallelPortOffersItsWiringsAndKeepsTheChoice()
    {
        // procRoot and devRoot point into an empty temporary directory, so the adapter finds no
        // /proc or /dev entries for any port.
        QTemporaryDir empty;  // a machine without parallel ports
        parport::ParportSystem system;
        system.procRoot = empty.filePath(QStringLiteral("proc")).toStdString();
        system.devRoot = empty.filePath(QStringLiteral("dev")).toStdString();
        parport::ParportAdapter port(system);
        ScriptedAdapter simulated;
        AdapterSwitch adapters;
        adapters.add("simulated", "Simulated bus", &simulated);
        adapters.add("parport", "Parallel port (Linux ppdev)", &port);
        // This ProgramAdapters is given the port, so it can list that adapter's wirings and set
        // one.
        ProgramAdapters choice(adapters, &port);

        // The simulated bus was added first and is the current adapter, so no wirings are listed
        // yet.
        QVERIFY(choice.wirings().isEmpty());  // the simulated bus has no wiring
        QVERIFY(choice.selectAdapter(QStringLiteral("parport")));
        QCOMPARE(choice.wirings(), QStringList({"D0/D1", "D7/SelectIn"}));
        // A known wiring name is accepted and becomes current; an unknown one returns false.
        QVERIFY(choice.selectWiring(QStringLiteral("D7/SelectIn")));
        QCOMPARE(choice.currentWiring(), QStringLiteral("D7/SelectIn"));
        QVERIFY(!choice.selectWiring(QStringLiteral("no such wiring")));
        // The chosen wiring is written under parport/pinMapping straight away.
        QCOMPARE(QSettings().value("parport/pinMapping").toString(), QStringLiteral("D7/SelectIn"));
        // No /dev/parportN at all: the driver reports 112.
        QCOMPARE(adapters.OpenPortDriver(), Status::DriverFileNotFound);
    }
};

QTEST_MAIN(AdapterChoiceTest)
#include "adapter_choice_test.moc"

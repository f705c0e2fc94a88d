// Tarnwick: the frame on the simulated bus, or on a parallel-port adapter or a
// kernel I²C bus when the Options menu says so.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <cstdio>

#include "bus/adapter_switch.h"
#include "bus/bus_delay.h"
#include "bus/i2cdev/i2cdev_adapter.h"
#include "bus/monitor/bus_recorder.h"
#include "bus/parport/parport_adapter.h"
#include "bus/sim/simulated_adapter.h"
#include "shell/sim_board_dialog.h"
#include "bus/sim/board_store.h"
#include "bus/sim/eeprom_keeper.h"
#include "shell/adapter_choice.h"
#include "shell/app_icon.h"
#include "services/app_context.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "services/prompter.h"
#include "services/status_model.h"

int main(int argc, char* argv[])
{
    const bool hasDisplay = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!hasDisplay) {
        std::fprintf(stderr,
                     "tarnwick: no display found (DISPLAY is not set).\n"
                     "Run it under a virtual X server instead:\n"
                     "  xvfb-run -a -s \"-screen 0 1280x800x24\" ./build/src/tarnwick\n");
        return 2;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TW_VERSION));
    QApplication::setWindowIcon(tw::programIcon());
    // No application display name: the toolkit would append it to every caption
    // ("I²C Frequency — Tarnwick"), and the captions are the program's own texts.

    tw::sim::SimulatedAdapter simulated;
    // The simulated EEPROMs hold what earlier runs wrote into them.
    tw::sim::EepromKeeper keeper(tw::sim::EepromKeeper::defaultFolder());
    keeper.attach(simulated);
    // The board the user arranged under Options ▸ Simulated Bus..., if any.
    tw::sim::restoreStoredBoard(simulated);
    tw::parport::ParportAdapter parport;
    tw::AdapterSwitch adapter;
    adapter.add("simulated", "Simulated bus", &simulated);
    adapter.add("parport", "Parallel port (Linux ppdev)", &parport);
    // Every bus the kernel offers as /dev/i2c-N; the SPD guard asks through the prompter.
    tw::WidgetPrompter prompter;
    const auto kernelBuses = tw::addKernelBuses(adapter, tw::i2cdev::systemKernel(), prompter);
    tw::ProgramAdapters adapters(adapter, &parport);
    adapters.restore();

    // Every window's traffic passes the recorder on its way to the adapter in use,
    // for the Bus Monitor.
    tw::BusRecorder recorder(adapter);
    recorder.setAdapterName([&adapter] { return adapter.currentCaption(); });

    tw::StatusModel status;
    tw::SpinDelay delay;
    status.setAdapter(&adapter);
    status.setBeeper([&prompter] { prompter.beep(); });
    tw::AppContext context;
    context.adapter = &recorder;
    context.status = &status;
    context.prompter = &prompter;
    context.delay = &delay;
    context.adapterChoice = &adapters;
    // Opening a chip window plugs its chip into the simulated board.
    context.plugInChip = [&simulated](const QString& model, std::uint8_t address) {
        (void)simulated.plugInForWindow(model.toStdString(), address);
    };

    tw::WindowRegistry registry;
    tw::registerWindows(registry);

    tw::TfrmMain frame(context, registry);
    frame.setBusRecorder(&recorder);
    if (auto* options = frame.findChild<QMenu*>(QStringLiteral("Options2")))
        tw::addSimulatedBusMenuItem(options, simulated, prompter);
    frame.show();
    frame.showQuickStartIfWanted();
    const int exitCode = QApplication::exec();
    (void)keeper.save(simulated);
    return exitCode;
}

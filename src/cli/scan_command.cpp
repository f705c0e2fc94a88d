// tarnwick-cli scan: the cautious bus scan, printed as i2cdetect's grid.
#include "bus/monitor/bus_scan.h"
#include "cli/commands.h"

namespace tw::cli {

QList<QCommandLineOption> scanOptions()
{
    // Without --all, the reserved address ranges are left out of the scan.
    return {{{QStringLiteral("a"), QStringLiteral("all")},
             QStringLiteral("Probe the reserved addresses 0x00-0x07 and 0x78-0x7F too.")}};
}

int runScan(const Invocation& call)
{
    if (!call.positional.isEmpty())
        return call.usage(QStringLiteral("scan takes no arguments ('%1' given)").arg(call.positional.front()));
    int exit = 0;
    const auto bus = call.openBus(exit);
    if (!bus)
        return exit;
    // The --all flag decides whether the reserved addresses are probed.
    BusScan scan(bus->adapter(), call.parser.isSet(QStringLiteral("all")));
    // Each step probes part of the bus; the loop runs until the scan reports it has finished.
    while (scan.step()) {
    }
    // A bus failure replaces the grid with its message and status.
    if (scan.failure() != Status::Ok)
        return call.fail(scan.failure(), statusMessage(scan.failure(), bus->adapter().AdapterPresent()));
    call.io.out << QString::fromStdString(scan.grid());
    return 0;
}

}  // namespace tw::cli

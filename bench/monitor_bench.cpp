// What the bus monitor costs, measured in this process on the offscreen platform
// against the simulated board: recording during a 64 KB sequential read (one
// transaction of 65 536 bytes, and 256 transactions of 256), memory a recorded
// transaction of a usual shape, the monitor opening on 100 000 rows and showing
// the last, and a full scan. Prints one line per figure with its bound; the exit
// code is 1 when a figure misses its bound.
//
//   tarnwick_monitor_bench
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>

#include "bus/monitor/bus_recorder.h"
#include "bus/monitor/bus_scan.h"
#include "bus/sim/simulated_adapter.h"
#include "memory/large_ee.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"
#include "tools/monitor/bus_monitor.h"
#include "tools/monitor/transaction_model.h"

namespace {

bool report(const char* figure, double value, const char* unit, const char* bound, bool ok)
{
    std::printf("%-52s %10.2f %-5s (bound %s) %s\n", figure, value, unit, bound, ok ? "ok" : "MISSED");
    return ok;
}

// 64 KB from a 24C512 at 0xA0: in transactions of `chunk` bytes.
void readAll(tw::I2CAdapter& bus, int chunk)
{
    std::uint8_t ack = 0;
    for (int at = 0; at < 65536; at += chunk) {
        (void)bus.I2CStart();
        (void)bus.I2CPutByte(0xA0);
        (void)bus.I2CPutByte(static_cast<std::uint8_t>(at >> 8));
        (void)bus.I2CPutByte(static_cast<std::uint8_t>(at));
        (void)bus.I2CStart();
        (void)bus.I2CPutByte(0xA1);
        for (int i = 0; i < chunk; ++i)
            (void)bus.I2CGetByte(i + 1 == chunk ? 1 : 0, ack);
        bus.I2CStop();
    }
}

// Best of several runs, in milliseconds.
template <typename Work>
double best(int runs, Work work)
{
    double fastest = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    bool ok = true;

    tw::sim::BoardDescription board;
    board.chips = {{"24C512", 0xA0}};
    tw::sim::SimulatedAdapter simulated(board);
    simulated.setPortBase(0x378);
    tw::BusRecorder recorder(simulated);

    // The 64 KB window's Read All, straight to the board and through the recorder.
    {
        tw::test::TestContext ctx(false);
        tw::WindowRegistry registry;
        tw::registerWindows(registry);
        double plain = 1e18, recorded = 1e18;
        for (int run = 0; run < 11; ++run) {
            for (const bool recording : {false, true}) {
                recorder.log().clear();
                ctx.context.adapter = recording ? static_cast<tw::I2CAdapter*>(&recorder) : &simulated;
                tw::TfrmMain frame(ctx.context, registry);
                auto* window = qobject_cast<tw::TfrmEEPROM*>(frame.launch(QStringLiteral("mnu64Kx8")));
                if (!window)
                    return 2;
                QElapsedTimer timer;
                timer.start();
                window->btnReadClick();
                double& fastest = recording ? recorded : plain;
                fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
                if (recording && recorder.log().size() == 0)
                    return 2;
            }
        }
        const double cost = 100.0 * (recorded - plain) / plain;
        std::printf("  64 KB Read All: %.1f ms straight, %.1f ms recorded\n", plain, recorded);
        ok &= report("recording during the 64 KB window's Read All", cost, "%", "5 %", cost <= 5.0);
    }
    // The bare bus operations of the same read, for scale: what recording adds a byte.
    for (const int chunk : {65536, 256}) {
        const double plain = best(7, [&] { readAll(simulated, chunk); });
        const double recorded = best(7, [&] {
            recorder.log().clear();
            readAll(recorder, chunk);
        });
        std::printf("  bare 64 KB read in %d-byte transactions: %.2f ms straight, %.2f ms recorded (%.0f ns a byte)\n",
                    chunk, plain, recorded, (recorded - plain) * 1e6 / 65536);
    }

    // 100 000 transactions of the usual shape: S 90 00 Sr 91 [xx+] [xx] P.
    recorder.log().clear();
    tw::BusRecorder history(simulated, 100000);
    const std::size_t before = mallinfo2().uordblks;
    std::uint8_t ack = 0;
    for (int i = 0; i < 100000; ++i) {
        (void)history.I2CStart();
        (void)history.I2CPutByte(0x90);
        (void)history.I2CPutByte(0x00);
        (void)history.I2CStart();
        (void)history.I2CPutByte(0x91);
        (void)history.I2CGetByte(0, ack);
        (void)history.I2CGetByte(1, ack);
        history.I2CStop();
    }
    const double perTransaction = static_cast<double>(mallinfo2().uordblks - before) / 100000.0;
    ok &= report("memory a recorded transaction (7 events)", perTransaction, "bytes", "200 bytes",
                 perTransaction < 200.0);

    tw::test::TestContext ctx(true);
    QElapsedTimer timer;
    timer.start();
    tw::BusMonitor monitor(history, ctx.context);
    monitor.resize(1000, 400);
    monitor.show();
    monitor.view()->scrollToBottom();
    QApplication::processEvents();
    const double opening = timer.nsecsElapsed() / 1e6;
    ok &= report("monitor opens on 100 000 rows and shows the last", opening, "ms", "100 ms", opening < 100.0);
    ok &= monitor.model()->rowCount() == 100000;

    tw::sim::SimulatedAdapter fullBoard;
    fullBoard.setPortBase(0x378);
    const double scan = best(7, [&] {
        tw::BusScan probe(fullBoard);
        while (probe.step()) {
        }
    });
    ok &= report("full scan of the default simulated board", scan, "ms", "50 ms", scan < 50.0);
    return ok ? 0 : 1;
}

// How fast the 64 KB EEPROM window is, measured in this process on the
// offscreen platform against a simulated 24C512, with srec_cat converting the
// same Intel HEX file in the same run for comparison. Prints one line per
// figure with its bound; the exit code is 1 when a figure misses its bound.
// Last, once, a Write All of 64 KB in 8-byte pages with the real 5 ms waits
// (about 45 s): how much of a core the program takes meanwhile and how often it
// repaints, with the real progress panel.
//
//   tarnwick_bench [runs]     (default 5 runs; the median and the worst are shown)
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "bus/bus_delay.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "formats/intel_hex.h"
#include "memory/large_ee.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "services/progress_dialog.h"
#include "services/status_model.h"
#include "support/scripted_prompter.h"
#include "support/test_context.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The run's bus delay: the real busy wait, or (spin = false) waits that only
// move the simulated part's clock on, so that what is timed is the program's
// own work. It adds up what was asked either way.
class BenchDelay : public tw::BusDelay {
public:
    void I2CDelay(std::int32_t micros) override
    {
        ++requests;
        requestedMs += micros / 1000.0;
        if (spin)
            spin_.I2CDelay(micros);
        else
            skippedMicros += micros;
    }
    // The simulated part's clock: real time plus the waits that were skipped.
    [[nodiscard]] std::int64_t nowMicros() const { return steadyMicros() + skippedMicros; }

    bool spin = true;
    double requestedMs = 0;
    int requests = 0;

private:
    tw::SpinDelay spin_;
    std::int64_t skippedMicros = 0;
};

// The script's answers, but the program's own progress panel when asked for.
class BenchPrompter : public tw::test::ScriptedPrompter {
public:
    std::unique_ptr<tw::TransferProgress> beginTransfer(QWidget* parent, const QString& caption) override
    {
        if (!realPanel)
            return ScriptedPrompter::beginTransfer(parent, caption);
        auto panel = std::make_unique<tw::ProgressDialog>(parent, caption);
        lastPanel = panel.get();
        return panel;
    }
    bool realPanel = false;
    tw::ProgressDialog* lastPanel = nullptr;
};

// The processor time this process has used, user and system, in milliseconds.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Counts the repaints of the progress panel and of the frame while a transfer
// runs (a window gets one paint event for each pass that repaints any part of
// it). The frame is asked to repaint every 50 ms, as a desktop does when a
// window moves over it; how late those repaints come is measured too.
class RepaintCounter : public QObject {
public:
    explicit RepaintCounter(QWidget* frame) : frame_(frame)
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, frame_, [this] {
            if (!asked_) {
                asked_ = true;
                askedAt_ = Clock::now();
            }
            frame_->update();
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (qobject_cast<tw::ProgressDialog*>(watched)) {
            ++panelPaints;
        } else if (watched == frame_) {
            ++framePaints;
            if (asked_)
                latestFrameMs = std::max(latestFrameMs, msSince(askedAt_));
            asked_ = false;
        }
        return false;
    }
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    int panelPaints = 0;
    int framePaints = 0;
    double latestFrameMs = 0;  // the longest a repaint the frame asked for waited

private:
    QWidget* frame_;
    QTimer timer_;
    bool asked_ = false;
    Clock::time_point askedAt_;
};

// Peak and current resident size of this process, in kilobytes.
long statusField(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stol(line.substr(std::string(name).size()));
    return -1;
}

// Lets the peak resident size start again from the current one.
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Figure {
    const char* name;
    std::vector<double> runs;

    [[nodiscard]] double median() const
    {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    [[nodiscard]] double worst() const { return *std::max_element(runs.begin(), runs.end()); }
};

bool missed = false;

// Times are judged by their median, as the runs share the machine with whatever
// else runs; the memory of the first window, the worst, is judged as it is.
enum class Judge { Median, Worst };

void print(const Figure& figure, double bound, const char* unit, const char* note = "", Judge judge = Judge::Median)
{
    const bool ok = (judge == Judge::Median ? figure.median() : figure.worst()) <= bound;
    missed = missed || !ok;
    std::printf("%-58s median %8.1f %s  worst %8.1f %s  bound %6.0f %s  %s%s\n", figure.name, figure.median(), unit,
                figure.worst(), unit, bound, unit, ok ? "ok" : "MISSED", note);
}

// A figure that must reach its bound, such as a repaint rate.
void printAtLeast(const char* name, double value, double bound, const char* unit, const char* note = "")
{
    const bool ok = value >= bound;
    missed = missed || !ok;
    std::printf("%-58s        %8.1f %s  at least %6.0f %s  %s%s\n", name, value, unit, bound, unit, ok ? "ok" : "MISSED",
                note);
}

void printInfo(const Figure& figure)
{
    std::printf("%-58s median %8.1f ms  worst %8.1f ms\n", figure.name, figure.median(), figure.worst());
}

std::vector<std::uint8_t> pattern(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 29 + 7 + i / 256);
    return bytes;
}

// srec_cat reading and writing the same file, process start included.
double srecCatMs(const QString& in, const QString& out)
{
    QProcess srec;
    const auto start = Clock::now();
    srec.start(QStringLiteral("srec_cat"),
               {in, QStringLiteral("-Intel"), QStringLiteral("-o"), out, QStringLiteral("-Intel")});
    if (!srec.waitForFinished(60000) || srec.exitCode() != 0) {
        std::fprintf(stderr, "srec_cat failed: %s\n", srec.readAllStandardError().constData());
        return -1;
    }
    return msSince(start);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    tw::sim::BoardDescription board = tw::sim::defaultBoard();
    board.chips = {{"24C512", 0xA0}};
    tw::sim::SimulatedAdapter adapter(board);
    auto& chip = dynamic_cast<tw::sim::SerialEeprom&>(*adapter.bus().chips().front().chip);
    const auto device = pattern(65536);
    chip.memory() = device;

    tw::StatusModel status;
    BenchPrompter prompter;
    BenchDelay delay;
    adapter.bus().setClock([&delay] { return delay.nowMicros(); });
    status.setAdapter(&adapter);
    tw::AppContext context{&adapter, &status, &prompter, &delay, nullptr, {}};
    tw::WindowRegistry registry;
    tw::registerWindows(registry);
    tw::TfrmMain frame(context, registry);
    frame.resize(1280, 800);
    frame.show();
    QApplication::processEvents();

    QTemporaryDir dir;
    const QString hexIn = dir.filePath(QStringLiteral("image.hex"));
    {
        QFile file(hexIn);
        if (!file.open(QIODevice::WriteOnly) || file.write(tw::writeIntelHex(device)) < 0)
            return 2;
    }

    Figure open{"opening a 65536-byte window (created, shown, painted once)", {}};
    Figure readAll{"Read All of 64 KB from the simulated 24C512", {}};
    Figure load{"loading a full 64 KB Intel HEX file into the window", {}};
    Figure repaint{"  the repaint of the window that follows", {}};
    Figure save{"saving the window as a 64 KB Intel HEX file", {}};
    Figure srec{"srec_cat converting the same Intel HEX file", {}};
    Figure writeAll{"Write All of 64 KB, 128-byte pages, 5 ms: beyond its waits", {}};
    Figure writeAllSpinning{"  the same with the real waits: beyond the 2560 ms", {}};
    Figure bareSpin{"  a bare wait of 512 x 5 ms: beyond the 2560 ms", {}};
    Figure memory{"memory the 64 KB window adds to the peak resident size", {}};

    for (int run = 0; run < runs; ++run) {
        frame.closeAllChildren();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const long before = statusField("VmRSS:");
        resetPeak();

        auto start = Clock::now();
        auto* window = qobject_cast<tw::TfrmEEPROM*>(frame.launch(QStringLiteral("mnu64Kx8")));
        QApplication::processEvents();
        frame.repaint();
        open.runs.push_back(msSince(start));
        if (!window)
            return 2;

        start = Clock::now();
        window->btnReadClick();
        readAll.runs.push_back(msSince(start));
        if (window->cells().toBytes().bytes != device || status.panel(0).indexOf(QStringLiteral("successful")) < 0) {
            std::fprintf(stderr, "Read All did not read the device\n");
            return 2;
        }

        // Into the grid: the file read, its records checked and stored, the
        // views told. The repaint that follows is timed on its own.
        start = Clock::now();
        const bool loaded = window->OpenHexFile(hexIn);
        load.runs.push_back(msSince(start));
        start = Clock::now();
        window->repaint();
        repaint.runs.push_back(msSince(start));

        const QString hexOut = dir.filePath(QStringLiteral("saved.hex"));
        start = Clock::now();
        const bool saved = window->HexFileSave(hexOut);
        save.runs.push_back(msSince(start));
        if (!loaded || !saved) {
            std::fprintf(stderr, "the Intel HEX file did not load or save\n");
            return 2;
        }

        srec.runs.push_back(srecCatMs(hexIn, dir.filePath(QStringLiteral("srec.hex"))));

        // Write All twice: once with the waits only asked for (the program's own
        // time), once with the real waits; and the waits alone, to show what
        // this machine adds to 2.56 s of waiting.
        for (const bool spin : {false, true}) {
            // The part forgets its contents, so the write has something to do.
            std::fill(chip.memory().begin(), chip.memory().end(), 0x00);
            window->settings()->setPageSize(128);
            window->settings()->setWriteTimeMs(5);
            delay.spin = spin;
            delay.requestedMs = 0;
            delay.requests = 0;
            start = Clock::now();
            window->btnWriteClick();
            const double beyond = msSince(start) - (spin ? delay.requestedMs : 0);
            if (chip.memory() != device || delay.requests != 512
                || status.panel(0).indexOf(QStringLiteral("Verify Successful")) < 0) {
                std::fprintf(stderr, "Write All did not write the device (%d waits)\n", delay.requests);
                return 2;
            }
            (spin ? writeAllSpinning : writeAll).runs.push_back(beyond);
        }
        tw::SpinDelay spin;
        start = Clock::now();
        for (int page = 0; page < 512; ++page)
            spin.I2CDelay(5000);
        bareSpin.runs.push_back(msSince(start) - 2560);

        memory.runs.push_back((statusField("VmHWM:") - before) / 1024.0);
    }

    // Once: the Write All a user waits for, 8192 pages of 8 bytes with the
    // real 5 ms waits and the real progress panel.
    double cpuShare = 0, panelRate = 0, frameRate = 0, longestGap = 0, wallS = 0;
    {
        frame.closeAllChildren();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* window = qobject_cast<tw::TfrmEEPROM*>(frame.launch(QStringLiteral("mnu64Kx8")));
        QApplication::processEvents();
        window->cells().setBytes(0, device);
        std::fill(chip.memory().begin(), chip.memory().end(), 0x00);
        window->settings()->setPageSize(8);
        window->settings()->setWriteTimeMs(5);
        delay.spin = true;
        prompter.realPanel = true;
        RepaintCounter repaints(&frame);
        app.installEventFilter(&repaints);
        repaints.start();
        const double cpuBefore = cpuMs();
        const auto start = Clock::now();
        window->btnWriteClick();
        const double wallMs = msSince(start);
        const double cpu = cpuMs() - cpuBefore;
        repaints.stop();
        app.removeEventFilter(&repaints);
        prompter.realPanel = false;
        if (chip.memory() != device || status.panel(0).indexOf(QStringLiteral("Verify Successful")) < 0
            || !prompter.lastPanel) {
            std::fprintf(stderr, "the long Write All did not write the device\n");
            return 2;
        }
        wallS = wallMs / 1000;
        cpuShare = cpu / wallMs * 100;
        panelRate = repaints.panelPaints / wallS;
        frameRate = repaints.framePaints / wallS;
        longestGap = repaints.latestFrameMs;
    }

    std::printf("Tarnwick large EEPROM window, %d runs, Qt %s, platform %s\n", runs, qVersion(),
                qPrintable(QGuiApplication::platformName()));
    print(open, 150, "ms");
    const double wireMs = 65536.0 * 9 / 100.0;  // 9 clocks a byte at 100 kHz
    char share[64];
    std::snprintf(share, sizeof share, "  (%.2f %% of the %.1f s on a 100 kHz wire)", readAll.median() / wireMs * 100,
                  wireMs / 1000);
    print(readAll, 150, "ms", share);
    char versus[64];
    std::snprintf(versus, sizeof versus, "  (srec_cat %.1f ms)", srec.median());
    print(load, std::min(100.0, srec.median()), "ms", versus);
    printInfo(repaint);
    print(save, std::min(100.0, srec.median()), "ms", versus);
    printInfo(srec);
    print(writeAll, 60, "ms", "  (512 waits of 5 ms asked)");
    printInfo(writeAllSpinning);
    printInfo(bareSpin);
    print(memory, 40, "MB", "  (judged by the worst)", Judge::Worst);
    char wall[64];
    std::snprintf(wall, sizeof wall, "  (%.1f s, 8192 waits of 5 ms asked)", wallS);
    std::printf("Write All of 64 KB, 8-byte pages, 5 ms, real waits, one run%s\n", wall);
    Figure cpu{"  processor time of one core while it runs", {cpuShare}};
    print(cpu, 30, "%");
    printAtLeast("  repaints of the progress panel per second", panelRate, 10, "/s");
    printAtLeast("  repaints of the frame per second, asked every 50 ms", frameRate, 10, "/s");
    std::printf("%-58s        %8.1f ms\n", "  the longest an asked repaint of the frame waited", longestGap);
    return missed ? 1 : 0;
}

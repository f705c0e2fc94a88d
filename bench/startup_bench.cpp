// How long the program takes from its start to its frame on the screen, on the
// offscreen platform: this program starts itself again as a child that builds
// the frame (Device menu, status bar, port check on the simulated board), shows
// it and says so at its first paint; the parent times each child from the
// moment it asks for the process to the line it reads, so loading the Qt
// libraries and the platform plugin counts as it does for the program. The
// command-line companion's start (tarnwick-cli --version and a scan) is timed
// beside it. Prints each figure with its bound; exit code 1 when one misses.
//
//   tarnwick_startup_bench [runs]     (default 10 runs; the median and the worst are shown)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"

namespace {

constexpr double kFrameBoundMs = 400;
constexpr double kCliBoundMs = 200;

// The child: the frame as the program builds it, until its first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            std::printf("shown\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
    bool seen = false;
};

int child(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    tw::test::TestContext ctx(true);
    tw::WindowRegistry registry;
    tw::registerWindows(registry);
    tw::TfrmMain frame(ctx.context, registry);
    FirstPaint watch;
    frame.installEventFilter(&watch);
    frame.show();
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);  // never painted: the parent sees no line
    QApplication::exec();
    return watch.seen ? 0 : 1;
}

// Milliseconds from asking for the process to its first line of output (or its end).
double timeProcess(const QString& program, const QStringList& args, bool untilFirstLine)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (untilFirstLine) {
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
    } else {
        process.waitForFinished(10000);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(10000);
    return process.exitCode() == 0 ? ms : -1;
}

bool report(const char* what, std::vector<double> ms, double bound)
{
    if (std::find(ms.begin(), ms.end(), -1.0) != ms.end()) {
        std::printf("%-40s failed to run\n", what);
        return false;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double worst = ms.back();
    const bool ok = median < bound;
    std::printf("%-40s median %7.1f ms  worst %7.1f ms  (bound %.0f ms) %s\n", what, median, worst, bound,
                ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    // The children keep their settings and data away from the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());

    const QString self = QCoreApplication::applicationFilePath();
    const QString cli = QStringLiteral(TW_CLI_PATH);
    std::vector<double> frame, version, scan;
    for (int i = 0; i < runs; ++i) {
        frame.push_back(timeProcess(self, {QStringLiteral("--child")}, true));
        version.push_back(timeProcess(cli, {QStringLiteral("--version")}, false));
        scan.push_back(timeProcess(cli, {QStringLiteral("scan")}, false));
    }
    bool ok = report("start to frame shown (offscreen)", frame, kFrameBoundMs);
    ok = report("tarnwick-cli --version", version, kCliBoundMs) && ok;
    ok = report("tarnwick-cli scan (simulated board)", scan, kCliBoundMs) && ok;
    return ok ? 0 : 1;
}

// How the LM75A window keeps up with fast sampling, measured in this process on
// the offscreen platform against the simulated sensor: 10 s of sampling at a
// 1 ms interval (how many of the requested samples were taken, how long a click
// waits for its handler meanwhile) and the cost of repainting the strip chart
// with a full buffer. Prints one line per figure with its bound; the exit code
// is 1 when a figure misses its bound.
//
//   tarnwick_chart_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "devices/lm75a/lm75a_window.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"
#include "widgets/strip_chart.h"

namespace {

bool report(const char* figure, double value, const char* unit, const char* bound, bool ok)
{
    std::printf("%-44s %10.2f %-3s (bound %s) %s\n", figure, value, unit, bound, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    tw::test::TestContext ctx(true);
    tw::WindowRegistry registry;
    tw::registerWindows(registry);
    tw::TfrmMain frame(ctx.context, registry);
    frame.resize(1280, 800);
    frame.show();
    auto* opened = qobject_cast<tw::TfrmLM75A*>(frame.launch(QStringLiteral("mnuLM75A")));
    if (!opened)
        return 2;
    tw::TfrmLM75A& window = *opened;
    bool ok = true;

    // Sampling at 1 ms for 10 s, with a click on Read every 100 ms: how long
    // each one waits from being posted to its handler running.
    auto* spin = window.findChild<QSpinBox*>(QStringLiteral("spnSample"));
    spin->setValue(1);
    window.spnSampleExit();
    auto* readButton = window.findChild<QPushButton*>(QStringLiteral("btnReadConfig"));
    QElapsedTimer clock;
    qint64 posted = -1;
    std::vector<double> waits;
    QObject::connect(readButton, &QPushButton::clicked, [&] {
        if (posted >= 0)
            waits.push_back(static_cast<double>(clock.nsecsElapsed() - posted) / 1e6);
        posted = -1;
    });
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        posted = clock.nsecsElapsed();
        const QPointF centre = QRectF(readButton->rect()).center();
        QCoreApplication::postEvent(readButton, new QMouseEvent(QEvent::MouseButtonPress, centre, readButton->mapToGlobal(centre),
                                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(readButton, new QMouseEvent(QEvent::MouseButtonRelease, centre, readButton->mapToGlobal(centre),
                                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    const qint64 before = window.chart()->totalSamples();
    clock.start();
    window.btnReadTemperatureClick();
    clicker.start(100);
    // A loop of its own: quitting the application would close the windows.
    QEventLoop loop;
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    window.btnReadTemperatureClick();
    clicker.stop();
    const double taken = static_cast<double>(window.chart()->totalSamples() - before);
    const double share = 100.0 * taken / (seconds * 1000.0);
    ok &= report("samples taken of those requested at 1 ms", share, "%", ">= 95", share >= 95.0);
    const double worst = waits.empty() ? 1e9 : *std::max_element(waits.begin(), waits.end());
    ok &= report("worst wait of a click while sampling", worst, "ms", "< 50", worst < 50.0);

    // One sample on its own: the read, the displays and the point.
    constexpr int kSamples = 2000;
    QElapsedTimer one;
    one.start();
    for (int i = 0; i < kSamples; ++i)
        window.ScopeNeedData();
    const double perSample = static_cast<double>(one.nsecsElapsed()) / 1e6 / kSamples;
    ok &= report("one sample: read, displays and point", perSample, "ms", "< 0.5", perSample < 0.5);

    // Repainting a full chart.
    tw::StripChart* chart = window.chart();
    const QDateTime t0 = QDateTime::currentDateTime();
    for (int i = 0; i < chart->capacity(); ++i)
        chart->addSample(25 + (i % 40) - 20, 25.0, t0.addMSecs(i));
    constexpr int kRepaints = 200;
    QElapsedTimer paint;
    paint.start();
    for (int i = 0; i < kRepaints; ++i)
        chart->repaint();
    const double perRepaint = static_cast<double>(paint.nsecsElapsed()) / 1e6 / kRepaints;
    ok &= report("repaint of a full chart", perRepaint, "ms", "< 2", perRepaint < 2.0);
    return ok ? 0 : 1;
}

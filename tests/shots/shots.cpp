// Renders windows as a user sees them, for a look at their layout:
//   [TW_SHOT_SIZE=WxH] tarnwick_shots OUTDIR mnuPCA9554 mnuPCA9555 ... [dialogs] [quickstart] [menus]
// Each Device menu item named is launched in a frame on the simulated bus and the
// frame is saved as OUTDIR/<item>.png; "dialogs" saves the option dialogs and the
// About box, "quickstart" the frame with its Quick Start window, "menus" each menu
// of the menu bar, "goto" the 64 KB EEPROM window at its end with its Go To dialog,
// "transfer" the 64 KB window in the middle of a Write All with its progress panel,
// "chart" the LM75A window after 180 samples a second apart, "monitor" the Bus
// Monitor after a few windows' reads, "scan" the Scan Bus dialog after a scan.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "bus/monitor/bus_recorder.h"
#include "shell/about_box.h"
#include "tools/monitor/bus_monitor.h"
#include "tools/monitor/scan_dialog.h"
#include <QPushButton>
#include <QTableWidget>
#include "shell/add_lpt_dialog.h"
#include "shell/bitrate_dialog.h"

#include "devices/lm75a/lm75a_window.h"
#include "memory/goto_dialog.h"
#include "memory/large_ee.h"
#include "memory/memory_grid.h"
#include "services/progress_dialog.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"
#include "widgets/device_window.h"

namespace {

// The program's progress panel on a clock that moves 5 ms a page, with the
// frame and the panel photographed together once the write first reaches a point.
class PhotographedProgress : public tw::TransferProgress {
public:
    PhotographedProgress(QWidget* parent, const QString& caption, QWidget* frame, QString file)
        : dialog_(parent, caption, [this] { return now_; }), frame_(frame), file_(std::move(file))
    {
    }
    void beginStage(const QString& stage) override { dialog_.beginStage(stage); }
    void advance(int done, int total) override
    {
        now_ += 5;
        dialog_.advance(done, total);
        if (done != 0x6800 || taken_)
            return;
        taken_ = true;
        QApplication::processEvents();
        QImage image = frame_->grab().toImage();
        QPainter painter(&image);
        painter.drawPixmap(dialog_.geometry().topLeft() - frame_->geometry().topLeft(), dialog_.grab());
        image.save(file_);
    }
    bool cancelRequested() const override { return false; }

private:
    qint64 now_ = 0;
    bool taken_ = false;
    tw::ProgressDialog dialog_;
    QWidget* frame_;
    QString file_;
};

class PhotographingPrompter : public tw::test::ScriptedPrompter {
public:
    std::unique_ptr<tw::TransferProgress> beginTransfer(QWidget* parent, const QString& caption) override
    {
        return std::make_unique<PhotographedProgress>(parent, caption, frame, file);
    }
    QWidget* frame = nullptr;
    QString file;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    if (argc < 3)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    tw::WindowRegistry registry;
    tw::registerWindows(registry);
    // TW_SHOT_SIZE=1024x768 shows the windows on a smaller screen.
    QSize frameSize(1280, 800);
    if (const QStringList wh = qEnvironmentVariable("TW_SHOT_SIZE").split(QLatin1Char('x')); wh.size() == 2)
        frameSize = QSize(wh[0].toInt(), wh[1].toInt()).expandedTo(QSize(320, 240));
    for (int i = 2; i < argc; ++i) {
        tw::test::TestContext ctx(true);
        tw::BusRecorder recorder(ctx.adapter);
        recorder.setAdapterName([] { return std::string("Simulated bus"); });
        ctx.context.adapter = &recorder;
        tw::TfrmMain frame(ctx.context, registry);
        frame.setBusRecorder(&recorder);
        frame.resize(frameSize);
        frame.show();
        const QString item = QString::fromLocal8Bit(argv[i]);
        if (item == QStringLiteral("dialogs")) {
            tw::TfrmBitrate bitrate(30, 100);
            bitrate.show();
            bitrate.grab().save(out.filePath(QStringLiteral("bitrate.png")));
            tw::TfrmAddLPT addPort;
            addPort.show();
            addPort.grab().save(out.filePath(QStringLiteral("addlpt.png")));
            tw::TAboutBox about;
            about.show();
            about.grab().save(out.filePath(QStringLiteral("about.png")));
            continue;
        }
        if (item == QStringLiteral("menus")) {
            for (QAction* action : frame.menuBar()->actions())
                if (QMenu* menu = action->menu()) {
                    menu->popup(QPoint(0, 0));
                    QApplication::processEvents();
                    menu->grab().save(out.filePath(QStringLiteral("menu_%1.png").arg(menu->objectName())));
                    for (QAction* sub : menu->actions())
                        if (sub->menu() && sub->text() == QStringLiteral("I/O Expanders")) {
                            sub->menu()->popup(QPoint(0, 0));
                            QApplication::processEvents();
                            sub->menu()->grab().save(out.filePath(QStringLiteral("menu_expanders.png")));
                            sub->menu()->hide();
                        }
                    menu->hide();
                }
            continue;
        }
        if (item == QStringLiteral("goto")) {
            // The 64 KB window at its last rows, and its Go To dialog with a typed address.
            auto* window = qobject_cast<tw::TfrmEEPROM*>(frame.launch(QStringLiteral("mnu64Kx8")));
            if (!window)
                continue;
            window->grid()->goToAddress(0xFFFF);
            window->mnuGotoClick();
            tw::TfrmGoTo* dialog = tw::TfrmGoTo::instance();
            QTest::keyClicks(dialog->edtHex, QStringLiteral("1A5F"));
            QApplication::processEvents();
            frame.grab().save(out.filePath(QStringLiteral("mnu64Kx8_end.png")));
            dialog->grab().save(out.filePath(QStringLiteral("goto.png")));
            continue;
        }
        if (item == QStringLiteral("transfer")) {
            PhotographingPrompter prompter;
            prompter.frame = &frame;
            prompter.file = out.filePath(QStringLiteral("transfer.png"));
            ctx.context.prompter = &prompter;
            auto* window = qobject_cast<tw::TfrmEEPROM*>(frame.launch(QStringLiteral("mnu64Kx8")));
            if (window)
                window->btnWriteClick();
            ctx.context.prompter = &ctx.prompter;
            continue;
        }
        if (item == QStringLiteral("chart")) {
            auto* window = qobject_cast<tw::TfrmLM75A*>(frame.launch(QStringLiteral("mnuLM75A")));
            if (!window)
                continue;
            window->btnReadTemperatureClick();
            for (int n = 0; n < 180; ++n) {
                ctx.delay.I2CDelay(1'000'000);
                window->ScopeNeedData();
            }
            QApplication::processEvents();
            frame.grab().save(out.filePath(QStringLiteral("mnuLM75A_chart.png")));
            continue;
        }
        if (item == QStringLiteral("monitor")) {
            frame.findChild<QAction*>(QStringLiteral("mnuBusMonitor"))->trigger();
            if (auto* lm75a = frame.launch(QStringLiteral("mnuLM75A"))) {
                for (const char* button : {"btnReadAll", "btnReadTemp", "btnWriteConfig"})
                    if (auto* b = lm75a->findChild<QPushButton*>(QString::fromLatin1(button)))
                        b->click();
            }
            if (auto* expander = frame.launch(QStringLiteral("mnuPCA9554")))
                if (auto* b = expander->findChild<QPushButton*>(QStringLiteral("btnReadAll")))
                    b->click();
            frame.busMonitor()->refresh();
            QApplication::processEvents();
            frame.grab().save(out.filePath(QStringLiteral("monitor.png")));
            continue;
        }
        if (item == QStringLiteral("scan")) {
            tw::ScanDialog scan(
                recorder, [&frame](std::uint8_t a) { return frame.windowsAt(a); }, {}, &frame);
            scan.show();
            scan.findChild<QPushButton*>(QStringLiteral("btnScan"))->click();
            while (scan.scanning())
                QApplication::processEvents();
            scan.findChild<QTableWidget*>(QStringLiteral("tblScan"))->setCurrentCell(5, 0);
            QApplication::processEvents();
            scan.grab().save(out.filePath(QStringLiteral("scan.png")));
            continue;
        }
        if (item == QStringLiteral("quickstart")) {
            frame.showQuickStart();
            QApplication::processEvents();
            frame.grab().save(out.filePath(QStringLiteral("quickstart.png")));
            continue;
        }
        if (!frame.launch(item))
            qWarning("no window for %s", argv[i]);
        QApplication::processEvents();
        frame.grab().save(out.filePath(item + QStringLiteral(".png")));
    }
    return 0;
}

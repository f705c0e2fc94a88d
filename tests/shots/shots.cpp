// Renders windows as a user sees them, for a look at their layout:
//   tarnwick_shots OUTDIR mnuPCA9554 mnuPCA9555 ...
// Each Device menu item named is launched in a frame on the simulated bus and the
// frame is saved as OUTDIR/<item>.png.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/test_context.h"
#include "widgets/device_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tw::test::isolateSettings();
    if (argc < 3)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    tw::WindowRegistry registry;
    tw::registerWindows(registry);
    for (int i = 2; i < argc; ++i) {
        tw::test::TestContext ctx(true);
        tw::TfrmMain frame(ctx.context, registry);
        frame.resize(1280, 800);
        frame.show();
        const QString item = QString::fromLocal8Bit(argv[i]);
        if (!frame.launch(item))
            qWarning("no window for %s", argv[i]);
        QApplication::processEvents();
        frame.grab().save(out.filePath(item + QStringLiteral(".png")));
    }
    return 0;
}

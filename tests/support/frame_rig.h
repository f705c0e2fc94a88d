#pragma once
// A frame on a test context, for window tests: the frame is shown and active,
// open() launches a Device menu item the way the menu does, control() finds a
// control by its object name or stops the test.
#include <QtTest>
#include <memory>

#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "test_context.h"
#include "widgets/device_window.h"

namespace tw::test {

// Panel markup written out by hand, to compare the program's against.
inline QString centered(const QString& colour, const QString& text)
{
    return QStringLiteral("<P align=\"center\"><FONT color=\"%1\">%2</FONT>").arg(colour, text);
}

template <typename T = QWidget>
T* control(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

struct FrameRig {
    std::unique_ptr<TestContext> ctx;
    std::unique_ptr<TfrmMain> frame;

    void start(const WindowRegistry& registry, bool onSimulatedBus = false)
    {
        stop();
        ctx = std::make_unique<TestContext>(onSimulatedBus);
        frame = std::make_unique<TfrmMain>(ctx->context, registry);
        frame->show();
        if (!QTest::qWaitForWindowActive(frame.get()))
            qFatal("the frame did not become active");
    }
    // Launches a Device menu item and forgets the bus traffic of the start-up.
    DeviceWindow* open(const WindowRegistry& registry, const QString& item, bool onSimulatedBus = false)
    {
        start(registry, onSimulatedBus);
        DeviceWindow* window = frame->launch(item);
        if (!window)
            qFatal("no window for %s", qPrintable(item));
        ctx->adapter.reset();
        return window;
    }
    void stop()
    {
        frame.reset();  // the frame goes before the context it uses
        ctx.reset();
    }
    // Runs what closing and deleting windows left queued.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

}  // namespace tw::test

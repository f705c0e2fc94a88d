/*
 * Guards a handler against running again while it runs. The first guard taken on a free flag owns
 * it, and a guard taken while the flag is held changes nothing. On leaving, the owner delivers the
 * queued mouse, key and wheel input through a filter that swallows it, and only then clears the
 * flag.
 */
#include "widgets/busy_guard.h"

#include <QCoreApplication>
#include <QEvent>

namespace tw {

namespace {

class InputEater : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            // Returning true stops delivery. Every other event type, such as paint or timer
            // events, is still processed.
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

BusyGuard::BusyGuard(bool& busy) : busy_(busy), owner_(!busy)
{
    busy_ = true;
}

BusyGuard::~BusyGuard()
{
    if (!owner_)
        return;
    dropPendingInput();
    busy_ = false;
}

void BusyGuard::dropPendingInput()
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    InputEater eater;
    app->installEventFilter(&eater);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&eater);
}

}  // namespace tw

#include "memory/transfer_session.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "services/transfer_progress.h"
#include "widgets/device_window.h"

namespace tw {

namespace {

// Keeps the user's input away from everything but modal windows: the progress
// panel, and a message box the transfer itself shows. Painting, timers and the
// rest go on. Closing a window is refused as well, so nothing the transfer uses
// goes away under it; tool tips and popups still close.
class ClosedDoor : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return keptOut(receiver);
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            if (!keptOut(receiver) || transient(receiver, event))
                return false;
            // An accepted override keeps the shortcut from firing; an ignored
            // close keeps the window open.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else
                event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    static bool transient(QObject* receiver, QEvent* event)
    {
        const auto* widget = qobject_cast<QWidget*>(receiver);
        return event->type() == QEvent::Close && widget
            && (widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup);
    }
    static bool keptOut(QObject* receiver)
    {
        if (const auto* widget = qobject_cast<QWidget*>(receiver))
            return !widget->window()->isModal();
        // The window system's windows hand their input on to their widgets,
        // where it is judged; what else gets input is an action's shortcut.
        return !receiver->isWindowType();
    }
};

}  // namespace

TransferSession::TransferSession(DeviceWindow& window, TransferSession*& current)
    : window_(window),
      current_(current),
      outer_(current),
      progress_(window.context().prompter->beginTransfer(&window, window.windowTitle())),
      door_(std::make_unique<ClosedDoor>())
{
    current_ = this;
    QCoreApplication::instance()->installEventFilter(door_.get());
}

TransferSession::~TransferSession()
{
    QCoreApplication::instance()->removeEventFilter(door_.get());
    current_ = outer_;
}

TransferWatch TransferSession::stage(const QString& name)
{
    progress_->beginStage(name);
    return {[this](int done, int total) { advance(done, total); }, [this] { return progress_->cancelRequested(); }};
}

void TransferSession::advance(int done, int total)
{
    progress_->advance(done, total);
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintEveryMs)
        paint();
}

void TransferSession::paint()
{
    // Input is kept out by the closed door, so what runs here is painting,
    // timers and the progress panel's own buttons.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePaint_.start();
}

bool TransferSession::cancelled(const TransferEnd& end, TransferKind kind, int digits)
{
    if (!end.cancelled())
        return false;
    cancelled_ = true;
    // Black rather than red: the user stopped the transfer, nothing failed.
    window_.context().status->setPanel(StatusModel::StatusPanel,
                                       panelMarkup(QStringLiteral("clBlack"),
                                                   transferCancelledText(kind, *end.cancelledAt, digits),
                                                   Align::Center, true));
    return true;
}

}  // namespace tw

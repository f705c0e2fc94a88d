#include "widgets/child_frame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollArea>

#include "widgets/device_window.h"

namespace tw {

namespace {
// A scroll area that asks for the whole of its window: the child opens at the
// size the window wants and only scrolls when it is made smaller.
class WholeWindowScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        if (!widget())
            return QSize(frame, frame);
        const QSize inner =
            widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).expandedTo(widget()->minimumSize());
        return inner + QSize(frame, frame);
    }
};
}  // namespace

ChildFrame::ChildFrame(DeviceWindow* window, QWidget* parent) : QMdiSubWindow(parent)
{
    scroll_ = new WholeWindowScrollArea;
    scroll_->setObjectName(QStringLiteral("childScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWindowTitle(window->windowTitle());
    scroll_->setWindowModified(window->isWindowModified());
    scroll_->setWidget(window);
    window->installEventFilter(this);
    setWidget(scroll_);
}

DeviceWindow* ChildFrame::deviceWindow() const
{
    return qobject_cast<DeviceWindow*>(scroll_->widget());
}

QSize ChildFrame::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize fewLines(40 * metrics.averageCharWidth(), 12 * metrics.height());
    // The child's own least size is its title bar and borders around the least
    // of the scroll area; what lies around the scroll area is added to the lines.
    const QSize least = QMdiSubWindow::minimumSizeHint();
    const QSize around = (least - scroll_->minimumSizeHint()).expandedTo(QSize(0, 0));
    return least.expandedTo(fewLines.boundedTo(scroll_->sizeHint()) + around);
}

void ChildFrame::closeEvent(QCloseEvent* event)
{
    // The window decides: it may ask to save, or refuse while a run goes on.
    if (QPointer<DeviceWindow> window = deviceWindow(); window && !window->close()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool ChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->widget()) {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowTitleChange)
            scroll_->setWindowTitle(window->windowTitle());
        else if (event->type() == QEvent::ModifiedChange)
            scroll_->setWindowModified(window->isWindowModified());
        return false;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace tw

#pragma once
// The frame's child window around a chip or tool window: the window sits in a
// scroll area, so a child made smaller than its controls need (a small screen,
// Tile with many windows) scrolls instead of squeezing them over each other.
// Closing asks the window itself first, as if it stood in the child directly,
// and its caption and modified mark show in the title bar.
#include <QMdiSubWindow>

class QScrollArea;

namespace tw {

class DeviceWindow;

class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ChildFrame(DeviceWindow* window, QWidget* parent = nullptr);

    [[nodiscard]] DeviceWindow* deviceWindow() const;
    // The whole window when it is small; else room for a good part of it (about
    // forty characters by twelve lines), below which the child is not made
    // smaller and scrolls instead.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* scroll_;
};

}  // namespace tw

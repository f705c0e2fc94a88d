#pragma once
// A four-position slide switch: positions 0 (bottom) to 3 (top), a change
// whenever the position moves (by mouse, arrow keys, Page keys, Home and End,
// the wheel, or the program). The LED mode switches of the dimmer and blinker
// windows.
#include <QAbstractSlider>

namespace tw {

class FourWaySwitch : public QAbstractSlider {
    Q_OBJECT
public:
    explicit FourWaySwitch(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The band of the widget that stands for a position, top to bottom as shown.
    [[nodiscard]] QRect positionRect(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int positionAt(int y) const;
};

}  // namespace tw

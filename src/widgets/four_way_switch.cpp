/*
 * Draws and drives a vertical four-position switch on top of QAbstractSlider. The slider keeps the
 * value 0..3 and handles keys and the wheel, while this class splits the widget's height into four
 * equal bands, the top band for the highest value. Mouse presses and drags turn a y coordinate
 * into a position through positionAt, and paintEvent places the notches and the knob through
 * positionRect, so the two mappings must stay inverse to each other.
 */
#include "widgets/four_way_switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace tw {

namespace {

// Sets the range (0..kPositions-1), the size hints and the number of bands together.
constexpr int kPositions = 4;

}  // namespace

FourWaySwitch::FourWaySwitch(const QString& name, QWidget* parent) : QAbstractSlider(parent)
{
    setObjectName(name);
    setOrientation(Qt::Vertical);
    setRange(0, kPositions - 1);
    setSingleStep(1);
    // A page step of one makes the Page keys move one notch, like the arrows.
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize FourWaySwitch::sizeHint() const
{
    // Each band is one text line plus 2 px tall; a font height of 14 gives a row of 16 and a 24 x
    // 64 hint.
    const int row = fontMetrics().height() + 2;
    return {row + 8, kPositions * row};
}

QSize FourWaySwitch::minimumSizeHint() const
{
    return {fontMetrics().height() + 10, kPositions * (fontMetrics().height() / 2 + 4)};
}

QRect FourWaySwitch::positionRect(int position) const
{
    // Rows count from the top, so value 3 is row 0 and value 0 is row 3; out-of-range positions
    // are clamped first.
    const int row = maximum() - std::clamp(position, minimum(), maximum());
    // Multiplying before dividing spreads the remainder: at height 50 the bands start at 0, 12, 25
    // and 37 and the last ends at 50, so they tile without gaps.
    const int top = height() * row / kPositions;
    const int bottom = height() * (row + 1) / kPositions;
    return {0, top, width(), bottom - top};
}

int FourWaySwitch::positionAt(int y) const
{
    // Inverse of positionRect: at height 64, y 40 gives 160/64 = row 2, position 1. The clamp
    // sends drags beyond either end to the end positions, and max(1, ...) avoids dividing by a
    // zero height.
    const int row = std::clamp(y * kPositions / std::max(1, height()), 0, kPositions - 1);
    return maximum() - row;
}

void FourWaySwitch::mousePressEvent(QMouseEvent* event)
{
    // Other buttons keep the base slider's handling.
    if (event->button() != Qt::LeftButton) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    // Taking focus lets the arrow keys work right after a click and shows the focus frame.
    setFocus(Qt::MouseFocusReason);
    setValue(positionAt(event->position().toPoint().y()));
    event->accept();
}

void FourWaySwitch::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag with the left button held moves the knob.
    if (event->buttons() & Qt::LeftButton)
        setValue(positionAt(event->position().toPoint().y()));
    event->accept();
}

void FourWaySwitch::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();

    // The slot the knob runs in, with a notch at each position.
    const int slotWidth = std::max(6, width() / 3);
    // Centred, at least 6 px wide, and inset 2 px at top and bottom.
    const QRect slot(width() / 2 - slotWidth / 2, 2, slotWidth, height() - 4);
    p.setPen(pal.color(QPalette::Shadow));
    p.setBrush(pal.color(QPalette::Dark));
    p.drawRoundedRect(slot, 3, 3);
    p.setPen(pal.color(QPalette::Light));
    // One notch per position at its band's centre, so the notches line up with where the knob
    // stops.
    for (int position = minimum(); position <= maximum(); ++position) {
        const int y = positionRect(position).center().y();
        p.drawLine(slot.left() + 2, y, slot.right() - 2, y);
    }

    // The knob, raised, across the band of the current position.
    const QRect band = positionRect(value()).adjusted(1, 2, -1, -2);
    QLinearGradient shade(band.topLeft(), band.bottomLeft());
    shade.setColorAt(0, pal.color(QPalette::Light));
    shade.setColorAt(1, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Shadow));
    p.setBrush(shade);
    p.drawRoundedRect(band, 3, 3);
    p.setPen(pal.color(QPalette::Mid));
    for (int dy = -2; dy <= 2; dy += 2)
        p.drawLine(band.left() + 4, band.center().y() + dy, band.right() - 4, band.center().y() + dy);

    // The focus frame sits one pixel outside the knob and is drawn by the current style.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = band.adjusted(-1, -1, 1, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace tw

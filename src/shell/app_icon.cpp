/*
 * Paints the program icon at several pixel sizes from a 32-unit design grid and caches the
 * resulting QIcon, so the drawing runs once per process.
 */
#include "shell/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace tw {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scale from the 32-unit grid to pixels: at 64 pixels s is 2, so the bus line at 26 units
    // lands at 52.
    const qreal s = size / 32.0;
    // SDA and SCL run across; the chip sits on them with its pins.
    painter.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 2 * s));
    painter.drawLine(QPointF(1 * s, 26 * s), QPointF(31 * s, 26 * s));
    painter.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 2 * s));
    painter.drawLine(QPointF(1 * s, 30 * s), QPointF(31 * s, 30 * s));
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5 * s));
    for (int pin = 0; pin < 4; ++pin) {
        const qreal x = (9 + pin * 5) * s;
        painter.drawLine(QPointF(x, 2 * s), QPointF(x, 6 * s));
        painter.drawLine(QPointF(x, 20 * s), QPointF(x, 26 * s));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x26, 0x26, 0x2B));
    painter.drawRoundedRect(QRectF(5 * s, 5 * s, 22 * s, 16 * s), 2 * s, 2 * s);
    painter.setBrush(QColor(0xE8, 0xB0, 0x30));
    painter.drawEllipse(QPointF(9 * s, 9 * s), 1.6 * s, 1.6 * s);
    // Below 24 pixels the label would be under 6 pixels high, so it is left out.
    if (size >= 24) {
        QFont font;
        font.setBold(true);
        font.setPixelSize(static_cast<int>(8 * s));
        painter.setFont(font);
        painter.setPen(QColor(0xF0, 0xF0, 0xF0));
        painter.drawText(QRectF(5 * s, 8 * s, 22 * s, 12 * s), Qt::AlignCenter, QStringLiteral("I²C"));
    }
    return pixmap;
}

}  // namespace

QIcon programIcon()
{
    // A function-local static, built on the first call with thread-safe initialisation; every
    // later call returns the same icon.
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : {16, 24, 32, 48, 64, 128})
            drawn.addPixmap(drawIcon(size));
        return drawn;
    }();
    return icon;
}

}  // namespace tw

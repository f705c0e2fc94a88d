/*
 * Makes the label a sunken, centred panel that fills its own background in the given colours, and
 * widens it to fit the widest temperature text.
 */
#include "widgets/value_display.h"

namespace tw {

ValueDisplay::ValueDisplay(const QString& name, const QString& text, QWidget* parent, QColor foreground,
                           QColor background)
    : QLabel(text, parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, foreground);
    setPalette(p);
    fitText(QStringLiteral("-128.000°C"));
}

void ValueDisplay::fitText(const QString& widest)
{
    // The text's width is increased by 4 * (lineWidth() + 2), which is 16 pixels at a line width
    // of 2.
    setMinimumWidth(fontMetrics().horizontalAdvance(widest) + 4 * (lineWidth() + 2));
}

}  // namespace tw

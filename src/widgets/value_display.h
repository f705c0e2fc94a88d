#pragma once
// A sunken, centred text in one colour on another: the read-only value displays
// of the temperature windows (yellow on black, white on black).
#include <QColor>
#include <QLabel>

namespace tw {

class ValueDisplay : public QLabel {
    Q_OBJECT
public:
    ValueDisplay(const QString& name, const QString& text, QWidget* parent = nullptr,
                 QColor foreground = Qt::yellow, QColor background = Qt::black);
    // Wide enough for the longest text the display will show.
    void fitText(const QString& widest);
};

}  // namespace tw

/*
 * Keeps a fixed-size ring of samples and draws them as a scrolling line. addSample writes at
 * head_, advances it modulo the capacity and folds repaints into one timer shot. at maps an
 * oldest-first index onto the ring. paintEvent draws the grid, the scale and the newest samples
 * from the right edge. The same index order serves the hover hint, the CSV text and sampleAt.
 * total_ keeps counting past the ring, so the grid's phase keeps moving.
 */
#include "widgets/strip_chart.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace tw {

StripChart::StripChart(const QString& name, QWidget* parent, int capacity)
    : QWidget(parent), ring_(static_cast<std::size_t>(std::max(capacity, 1)))
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StripChart::setRange(int minimum, int maximum)
{
    // Only a repaint is requested here; the scale, yOf and plotted all read these values when they
    // are used.
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

void StripChart::addSample(int point, double measured, const QDateTime& time)
{
    // Once the ring is full, head_ points at the oldest sample, which this overwrites, and count_
    // stays at the capacity.
    ring_[static_cast<std::size_t>(head_)] = {time, measured, point};
    head_ = (head_ + 1) % capacity();
    count_ = std::min(count_ + 1, capacity());
    ++total_;
    // Samples may come every millisecond; the screen needs them no faster than it
    // refreshes, so the repaints of a burst are folded into one.
    if (!repaintDue_) {
        repaintDue_ = true;
        QTimer::singleShot(kRepaintMs, this, [this] {
            repaintDue_ = false;
            update();
        });
    }
}

void StripChart::clear()
{
    // total_ is not reset, so the grid keeps its phase across a clear. The old samples stay in the
    // ring but at can no longer reach them.
    head_ = 0;
    count_ = 0;
    update();
}

const StripChart::Sample& StripChart::at(int index) const
{
    // Adding the capacity keeps the left operand non-negative: with capacity 5, head_ 2 and count_
    // 4, the oldest is (2 - 4 + 5) % 5 = 3.
    const int oldest = (head_ - count_ + capacity()) % capacity();
    return ring_[static_cast<std::size_t>((oldest + index) % capacity())];
}

std::vector<StripChart::Sample> StripChart::samples() const
{
    std::vector<Sample> out;
    out.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        out.push_back(at(i));
    return out;
}

int StripChart::plotted(int point) const
{
    return std::clamp(point, minimum_, maximum_);
}

QRect StripChart::plotArea() const
{
    return rect().adjusted(kScaleWidth, 0, 0, 0);
}

int StripChart::sampleAt(int x) const
{
    const QRect area = plotArea();
    if (count_ == 0 || x < area.left() || x > area.right())
        return -1;
    // The newest sample sits at the right edge, each older one kStep further left.
    const int back = (area.right() - x + kStep / 2) / kStep;
    // Half a step is added so x rounds to the nearest sample. With area.right() at 100, x = 97
    // gives (3 + 1) / 2 = 2 samples back. A distance beyond the stored count gives -1.
    return back < count_ ? count_ - 1 - back : -1;
}

QString StripChart::sampleHint(int index) const
{
    const Sample& s = at(index);
    // The hint uses the user's locale for the decimal separator, unlike csv.
    return QStringLiteral("%1  %2 °C").arg(s.time.toString(QStringLiteral("HH:mm:ss.zzz")), QLocale().toString(s.measured, 'f', 3));
}

QString StripChart::csv() const
{
    // A spreadsheet reads the dot and the comma whatever the user's locale, so
    // the file keeps the C number format.
    QString text = QStringLiteral("time,°C\n");
    for (int i = 0; i < count_; ++i) {
        const Sample& s = at(i);
        text += s.time.toString(Qt::ISODateWithMs) + QLatin1Char(',') + QString::number(s.measured, 'f', 3)
                + QLatin1Char('\n');
    }
    return text;
}

void StripChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = plotArea();
    const QRect scale(0, 0, kScaleWidth, height());
    painter.fillRect(scale, palette().window());
    painter.fillRect(area, Qt::black);

    // The grid moves left with the samples, so it scrolls with the line.
    painter.setPen(QColor(0, 128, 0));
    // With kStep 2 and kGrid 20 the phase repeats every ten samples. After 13 samples shift is 26
    // % 20 = 6, so the first grid line sits 14 pixels left of the right edge.
    const int shift = static_cast<int>((total_ * kStep) % kGrid);
    for (int x = area.right() - (kGrid - shift) % kGrid; x >= area.left(); x -= kGrid)
        painter.drawLine(x, area.top(), x, area.bottom());
    for (int y = area.bottom(); y >= area.top(); y -= kGrid)
        painter.drawLine(area.left(), y, area.right(), y);

    // The scale: ten divisions from the bottom of the range to its top.
    painter.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    const int top = area.top() + 6;
    const int bottom = area.bottom() - 6;
    painter.drawLine(kScaleWidth - 4, top, kScaleWidth - 4, bottom);
    for (int tick = 0; tick <= 10; ++tick) {
        // Integer arithmetic places the ticks: with top 6 and bottom 206, tick 5 is at 206 - 200 *
        // 5 / 10 = 106. Only even ticks get a number.
        const int y = bottom - (bottom - top) * tick / 10;
        painter.drawLine(kScaleWidth - 9, y, kScaleWidth - 4, y);
        if (tick % 2 == 0) {
            const int value = minimum_ + (maximum_ - minimum_) * tick / 10;
            painter.drawText(QRect(0, y - 8, kScaleWidth - 11, 16), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(value));
        }
    }

    if (count_ == 0)
        return;
    // span is a double, so the division in yOf keeps its fraction.
    const double span = maximum_ - minimum_;
    auto yOf = [&](int point) { return static_cast<int>(bottom - (plotted(point) - minimum_) / span * (bottom - top)); };
    // Only as many samples as fit across the area are drawn, plus two so the line reaches the left
    // edge. The default 386-pixel area takes 386 / 2 + 2 = 195.
    const int visible = std::min(count_, area.width() / kStep + 2);
    // Whole pixels and no antialiasing: a full chart repaints in well under 2 ms.
    QPolygon line(visible);
    for (int back = visible - 1; back >= 0; --back)
        line[visible - 1 - back] = QPoint(area.right() - back * kStep, yOf(at(count_ - 1 - back).point));
    painter.setClipRect(area);
    // A zero-width pen draws cosmetic one-pixel lines.
    painter.setPen(QPen(Qt::yellow, 0));
    painter.drawPolyline(line);
}

bool StripChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = sampleAt(help->pos().x());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), sampleHint(index), this);
        else
            QToolTip::hideText();
        // Returning true ends the tool-tip event here, so the hint, or its removal, is all that
        // shows.
        return true;
    }
    return QWidget::event(event);
}

void StripChart::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* save = menu.addAction(QStringLiteral("Save Samples as CSV..."));
    save->setObjectName(QStringLiteral("mnuSaveSamples"));
    // With no samples the menu still opens, but the save entry is disabled.
    save->setEnabled(count_ > 0);
    if (menu.exec(event->globalPos()) == save)
        emit saveRequested();
}

}  // namespace tw

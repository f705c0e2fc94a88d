#pragma once
// A one-channel strip chart: a yellow line on black over a green grid of 20-pixel
// squares that scrolls with the samples, beside a vertical scale. Samples are kept
// in a ring buffer; the newest is at the right edge. Hovering shows the time and
// value of a sample; the context menu offers the samples as CSV.
#include <QDateTime>
#include <QWidget>
#include <vector>

namespace tw {

class StripChart : public QWidget {
    Q_OBJECT
public:
    struct Sample {
        QDateTime time;
        double measured;  // what the hint and the CSV show
        int point;        // where the line goes, before clipping to the range
    };

    explicit StripChart(const QString& name, QWidget* parent = nullptr, int capacity = 2000);

    // The plotted range; samples outside it are drawn at its edge.
    void setRange(int minimum, int maximum);
    void addSample(int point, double measured, const QDateTime& time);
    void clear();

    // Oldest first.
    [[nodiscard]] std::vector<Sample> samples() const;
    [[nodiscard]] int sampleCount() const { return count_; }
    // Every sample ever added, also those the ring buffer has let go.
    [[nodiscard]] long long totalSamples() const { return total_; }
    [[nodiscard]] int capacity() const { return static_cast<int>(ring_.size()); }
    // The height a sample is drawn at, clipped to the range.
    [[nodiscard]] int plotted(int point) const;
    // The sample under an x position of the widget, oldest = 0; -1 for none.
    [[nodiscard]] int sampleAt(int x) const;
    // "time,°C" and one line per sample, ISO time stamps with milliseconds.
    [[nodiscard]] QString csv() const;
    // What hovering over a sample shows.
    [[nodiscard]] QString sampleHint(int index) const;

    static constexpr int kGrid = 20;
    static constexpr int kStep = 2;  // pixels between samples
    static constexpr int kScaleWidth = 34;
    static constexpr int kRepaintMs = 16;

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 110}; }

signals:
    // The user chose "Save Samples as CSV..." from the context menu.
    void saveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[nodiscard]] const Sample& at(int index) const;
    [[nodiscard]] QRect plotArea() const;

    std::vector<Sample> ring_;
    int head_ = 0;  // where the next sample goes
    int count_ = 0;
    long long total_ = 0;  // every sample ever added: the grid's phase
    bool repaintDue_ = false;
    int minimum_ = 0;
    int maximum_ = 100;
};

}  // namespace tw

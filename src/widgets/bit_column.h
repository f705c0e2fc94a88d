#pragma once
// A column of eight check boxes showing one register, bit 7 at the top. Each box
// is named after its register and bit (chbReg37 is bit 7 of register 3), carries
// its mask, and its caption follows its check state ("High" / "Low"). The same
// boxes also come as a row, as rows of four, or fewer than eight (the channels
// of a bus switch).
#include <QCheckBox>
#include <QColor>
#include <QWidget>
#include <vector>
#include <cstdint>

namespace tw {

struct BitCaptions {
    QString set;
    QString clear;
};

// How many boxes (bits count-1..0) and how they stand: `columns` boxes a row,
// the highest bit first unless lowFirst.
struct BitGrid {
    int count = 8;
    int columns = 1;
    bool lowFirst = false;
};

enum class BitStyle {
    Boxes,         // a checked box is a set bit
    LedsInverted,  // LEDs, red when lit, maroon when dark; a lit LED is a clear bit
    LedsGreen,     // LEDs, lime when lit, green when dark; a lit LED is a set bit
};

// A check box drawn as an LED: red when checked (lit), maroon when not.
class LedCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit LedCheckBox(QWidget* parent = nullptr, QColor lit = QColor(255, 0, 0), QColor dark = QColor(128, 0, 0));
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int kLed = 14;
    QColor lit_, dark_;
};

class BitColumn : public QWidget {
    Q_OBJECT
public:
    // namePrefix + bit number names the boxes ("chbReg1" gives chbReg10..chbReg17);
    // labels, when given, stand left of the boxes from bit 7 down ("O7".."O0").
    BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels = {},
              QWidget* parent = nullptr, BitStyle style = BitStyle::Boxes,
              Qt::Orientation orientation = Qt::Vertical);
    BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels, QWidget* parent,
              BitStyle style, BitGrid grid);

    [[nodiscard]] QCheckBox* box(int bit) const { return boxes_.at(static_cast<std::size_t>(bit)); }
    [[nodiscard]] int count() const { return static_cast<int>(boxes_.size()); }
    // Shows one bit without bitClicked: a click taken back.
    void setBit(int bit, bool set);
    [[nodiscard]] bool bitSet(int bit) const;
    [[nodiscard]] std::uint8_t value() const;
    // Sets the boxes and their captions from a value; no bitClicked is emitted.
    void setValue(std::uint8_t value);
    // Every box grayed with one caption, until the first value arrives.
    void setUndefined(const QString& caption);
    // Boxes the user cannot change; they only show the last value.
    void setReadOnly(bool readOnly);
    // Captions that stay whatever the state ("P7".."P0", bit 7 first).
    void setFixedCaptions(const QStringList& captions);

signals:
    // The user clicked a box; set tells the bit's new value (an inverted LED that
    // lights clears its bit). The caption already follows the new state.
    void bitClicked(int bit, bool set);

private:
    void setCaption(int bit);

    BitCaptions captions_;
    BitStyle style_;
    QStringList fixedCaptions_;
    std::vector<QCheckBox*> boxes_;
};

}  // namespace tw

/*
 * Paints two indicators. Led fills a circle with its on or off colour and repaints only when
 * setLit changes the state. LedMatrixHex keeps its byte as the two characters from hex2, and each
 * paint looks every character up in kGlyphs and draws a 5 x 7 grid of dots per digit, bright or
 * dim.
 */
#include "widgets/led.h"

#include <QPainter>
#include <array>

#include "widgets/hex_field.h"

namespace tw {

Led::Led(const QString& name, QWidget* parent, QColor on, QColor off) : QWidget(parent), on_(on), off_(off)
{
    setObjectName(name);
    // Fixed at the 16 x 16 hint.
    setFixedSize(sizeHint());
}

void Led::setLit(bool lit)
{
    // An unchanged state causes no repaint.
    if (lit_ != lit) {
        lit_ = lit;
        update();
    }
}

void Led::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(colour());
    // The one-pixel inset keeps the outline from being clipped.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

namespace {

// 5 x 7 dot patterns of the hex digits, one row a byte, bit 4 on the left.
constexpr std::array<std::array<std::uint8_t, 7>, 16> kGlyphs{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
}};
// The dot pitch in pixels; every size and position in the matrix scales with it.
constexpr int kDot = 4;

}  // namespace

LedMatrixHex::LedMatrixHex(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(sizeHint());
}

QSize LedMatrixHex::sizeHint() const
{
    // Two cells of 5 dots plus 2 dots of spacing, plus a 2-dot margin: 2*(20+8)+8 = 64 wide; 7
    // dots plus 4 of margin: 28+16 = 44 high.
    return {2 * (5 * kDot + 2 * kDot) + 2 * kDot, 7 * kDot + 4 * kDot};
}

void LedMatrixHex::setByte(std::uint8_t value)
{
    // Stored as text, so text() reports exactly what is drawn.
    text_ = hex2(value);
    update();
}

void LedMatrixHex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lit(0, 255, 0), dark(0, 48, 0);
    for (int c = 0; c < 2; ++c) {
        // text_ always comes from hex2 (or starts as "00"), so the digit is within 0..15 and
        // indexes kGlyphs.
        const int digit = QString(text_.at(c)).toInt(nullptr, 16);
        // The first digit starts at x 8 and the second 7 dots later, at x 36.
        const int x0 = 2 * kDot + c * 7 * kDot;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // Shifting by 4 - col walks the row's five low bits from left to right.
                const bool on = (kGlyphs[static_cast<std::size_t>(digit)][static_cast<std::size_t>(row)] >> (4 - col)) & 1;
                p.setPen(Qt::NoPen);
                p.setBrush(on ? lit : dark);
                // Each dot is one pixel smaller than the pitch, which leaves a one-pixel gap; rows
                // start 2 dots down.
                p.drawEllipse(QRectF(x0 + col * kDot, 2 * kDot + row * kDot, kDot - 1, kDot - 1));
            }
    }
}

}  // namespace tw

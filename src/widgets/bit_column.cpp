/*
 * Builds a grid of check boxes, one per bit, and maps between their check states and a byte. The
 * boxes are stored by bit number whatever their place in the grid, so box, value and setValue do
 * not depend on the layout. LedsInverted reverses what checked means in every read and write.
 * Captions are refreshed after every change, and only user clicks emit bitClicked.
 */
#include "widgets/bit_column.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tw {

LedCheckBox::LedCheckBox(QWidget* parent, QColor lit, QColor dark) : QCheckBox(parent), lit_(lit), dark_(dark) {}

QSize LedCheckBox::sizeHint() const
{
    // The width is sized for the LED, a 6-pixel gap and the text "Inverted  ", not for the box's
    // own text.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Inverted  "));
    return {kLed + 6 + text.width(), std::max(kLed + 2, text.height())};
}

void LedCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The LED is centred vertically at the left edge. The text starts after the LED and the same
    // 6-pixel gap that sizeHint counts.
    const QRect led(1, (height() - kLed) / 2, kLed, kLed);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(isChecked() ? lit_ : dark_);
    p.drawEllipse(led);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(kLed + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

bool LedCheckBox::hitButton(const QPoint& pos) const
{
    // The whole widget, text included, takes the click, not only the LED.
    return rect().contains(pos);
}

BitColumn::BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels, QWidget* parent,
                     BitStyle style, Qt::Orientation orientation)
    : BitColumn(namePrefix, std::move(captions), labels, parent, style,
                orientation == Qt::Vertical ? BitGrid{8, 1} : BitGrid{8, 8})
{
}

BitColumn::BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels, QWidget* parent,
                     BitStyle style, BitGrid layout)
    : QWidget(parent), captions_(std::move(captions)), style_(style), boxes_(static_cast<std::size_t>(layout.count))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    const bool column = layout.columns == 1;
    for (int place = 0; place < layout.count; ++place) {
        // Places run row by row from the top left. Unless lowFirst is set, the highest bit takes
        // place 0. Example: count 8 puts bit 7 at place 0 and bit 0 at place 7.
        const int bit = layout.lowFirst ? place : layout.count - 1 - place;
        // A column has its labels on the left, rows have them above.
        const int row = place / layout.columns;
        const int col = place % layout.columns;
        if (labels.size() == layout.count)
            grid->addWidget(new QLabel(labels.at(place), this), column ? row : 2 * row, column ? 0 : col);
        QCheckBox* checkBox = nullptr;
        if (style == BitStyle::LedsInverted)
            checkBox = new LedCheckBox(this);
        else if (style == BitStyle::LedsGreen)
            checkBox = new LedCheckBox(this, QColor(0, 255, 0), QColor(0, 128, 0));
        else
            checkBox = new QCheckBox(this);
        checkBox->setObjectName(namePrefix + QString::number(bit));
        // The tag holds the bit's mask. Example: bit 3 gives 8.
        checkBox->setProperty("tag", 1 << bit);
        grid->addWidget(checkBox, column ? row : 2 * row + 1, column ? 1 : col);
        // Stored at the bit index, so boxes_ runs from bit 0 even when the grid shows bit 7 first.
        boxes_[static_cast<std::size_t>(bit)] = checkBox;
        setCaption(bit);
        connect(checkBox, &QCheckBox::clicked, this, [this, bit] {
            // A grayed box becomes a plain one the first time it is clicked.
            box(bit)->setTristate(false);
            setCaption(bit);
            emit bitClicked(bit, bitSet(bit));
        });
    }
}

bool BitColumn::bitSet(int bit) const
{
    // A partially checked box counts as unchecked before the inversion is applied. Under
    // LedsInverted a grayed box therefore reads as a set bit.
    const bool checked = box(bit)->checkState() == Qt::Checked;
    return style_ == BitStyle::LedsInverted ? !checked : checked;
}

std::uint8_t BitColumn::value() const
{
    std::uint8_t value = 0;
    for (int bit = 0; bit < count(); ++bit)
        if (bitSet(bit))
            value |= static_cast<std::uint8_t>(1 << bit);
    return value;
}

void BitColumn::setValue(std::uint8_t value)
{
    for (int bit = 0; bit < count(); ++bit)
        setBit(bit, (value >> bit) & 1);
}

void BitColumn::setBit(int bit, bool set)
{
    box(bit)->setTristate(false);
    box(bit)->setChecked(style_ == BitStyle::LedsInverted ? !set : set);
    setCaption(bit);
}

void BitColumn::setUndefined(const QString& caption)
{
    for (QCheckBox* b : boxes_) {
        // Tristate lets the box show PartiallyChecked. Either setBit or a click turns it off
        // again.
        b->setTristate(true);
        b->setCheckState(Qt::PartiallyChecked);
        b->setText(caption);
    }
}

void BitColumn::setReadOnly(bool readOnly)
{
    for (QCheckBox* b : boxes_) {
        // While read-only, mouse events pass through the boxes instead of toggling them, and
        // NoFocus keeps Space from toggling them from the keyboard.
        b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
        b->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void BitColumn::setFixedCaptions(const QStringList& captions)
{
    fixedCaptions_ = captions;
    for (int bit = 0; bit < count(); ++bit)
        setCaption(bit);
}

void BitColumn::setCaption(int bit)
{
    // Fixed captions count only when there is one per box. The list runs from bit 7, hence the
    // index count()-1-bit. Example: with count 8, bit 0 takes the last entry.
    if (fixedCaptions_.size() == count())
        box(bit)->setText(fixedCaptions_.at(count() - 1 - bit));
    else
        box(bit)->setText(bitSet(bit) ? captions_.set : captions_.clear);
}

}  // namespace tw

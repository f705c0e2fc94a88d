#include "widgets/bit_column.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tw {

LedCheckBox::LedCheckBox(QWidget* parent, QColor lit, QColor dark) : QCheckBox(parent), lit_(lit), dark_(dark) {}

QSize LedCheckBox::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Inverted  "));
    return {kLed + 6 + text.width(), std::max(kLed + 2, text.height())};
}

void LedCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect led(1, (height() - kLed) / 2, kLed, kLed);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(isChecked() ? lit_ : dark_);
    p.drawEllipse(led);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(kLed + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

bool LedCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

BitColumn::BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels, QWidget* parent,
                     BitStyle style, Qt::Orientation orientation)
    : QWidget(parent), captions_(std::move(captions)), style_(style)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    for (int bit = 7; bit >= 0; --bit) {
        // Bit 7 first: at the top of a column, on the left of a row.
        const int place = 7 - bit;
        const int row = orientation == Qt::Vertical ? place : 1;
        const int column = orientation == Qt::Vertical ? 1 : place;
        if (labels.size() == 8)
            grid->addWidget(new QLabel(labels.at(place), this), orientation == Qt::Vertical ? row : 0,
                            orientation == Qt::Vertical ? 0 : column);
        QCheckBox* checkBox = nullptr;
        if (style == BitStyle::LedsInverted)
            checkBox = new LedCheckBox(this);
        else if (style == BitStyle::LedsGreen)
            checkBox = new LedCheckBox(this, QColor(0, 255, 0), QColor(0, 128, 0));
        else
            checkBox = new QCheckBox(this);
        checkBox->setObjectName(namePrefix + QString::number(bit));
        checkBox->setProperty("tag", 1 << bit);
        grid->addWidget(checkBox, row, column);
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
    const bool checked = box(bit)->checkState() == Qt::Checked;
    return style_ == BitStyle::LedsInverted ? !checked : checked;
}

std::uint8_t BitColumn::value() const
{
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (bitSet(bit))
            value |= static_cast<std::uint8_t>(1 << bit);
    return value;
}

void BitColumn::setValue(std::uint8_t value)
{
    for (int bit = 0; bit < 8; ++bit) {
        box(bit)->setTristate(false);
        const bool set = (value >> bit) & 1;
        box(bit)->setChecked(style_ == BitStyle::LedsInverted ? !set : set);
        setCaption(bit);
    }
}

void BitColumn::setUndefined(const QString& caption)
{
    for (QCheckBox* b : boxes_) {
        b->setTristate(true);
        b->setCheckState(Qt::PartiallyChecked);
        b->setText(caption);
    }
}

void BitColumn::setReadOnly(bool readOnly)
{
    for (QCheckBox* b : boxes_) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
        b->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void BitColumn::setFixedCaptions(const QStringList& captions)
{
    fixedCaptions_ = captions;
    for (int bit = 0; bit < 8; ++bit)
        setCaption(bit);
}

void BitColumn::setCaption(int bit)
{
    if (fixedCaptions_.size() == 8)
        box(bit)->setText(fixedCaptions_.at(7 - bit));
    else
        box(bit)->setText(bitSet(bit) ? captions_.set : captions_.clear);
}

}  // namespace tw

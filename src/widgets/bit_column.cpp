#include "widgets/bit_column.h"

#include <QGridLayout>
#include <QLabel>

namespace tw {

BitColumn::BitColumn(const QString& namePrefix, BitCaptions captions, const QStringList& labels, QWidget* parent)
    : QWidget(parent), captions_(std::move(captions))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    for (int bit = 7; bit >= 0; --bit) {
        const int row = 7 - bit;
        if (labels.size() == 8)
            grid->addWidget(new QLabel(labels.at(row), this), row, 0);
        auto* checkBox = new QCheckBox(this);
        checkBox->setObjectName(namePrefix + QString::number(bit));
        checkBox->setProperty("tag", 1 << bit);
        grid->addWidget(checkBox, row, 1);
        boxes_[static_cast<std::size_t>(bit)] = checkBox;
        setCaption(bit);
        connect(checkBox, &QCheckBox::clicked, this, [this, bit](bool checked) {
            // A grayed box becomes a plain one the first time it is clicked.
            box(bit)->setTristate(false);
            setCaption(bit);
            emit bitClicked(bit, checked);
        });
    }
}

std::uint8_t BitColumn::value() const
{
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (box(bit)->checkState() == Qt::Checked)
            value |= static_cast<std::uint8_t>(1 << bit);
    return value;
}

void BitColumn::setValue(std::uint8_t value)
{
    for (int bit = 0; bit < 8; ++bit) {
        box(bit)->setTristate(false);
        box(bit)->setChecked((value >> bit) & 1);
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

void BitColumn::setCaption(int bit)
{
    box(bit)->setText(box(bit)->checkState() == Qt::Checked ? captions_.set : captions_.clear);
}

}  // namespace tw

/*
 * Keeps a register's HexField and optional BitColumn in step and writes the value out. A full
 * two-digit entry updates the bits and, when Auto Write is on, calls the writer before or after
 * that, as order_ says. A bit click rewrites the field, and the resulting text change goes down
 * the same path, so there is one place that writes.
 */
#include "widgets/register_binding.h"

#include <QWidget>

#include "widgets/bit_column.h"
#include "widgets/hex_field.h"

namespace tw {

RegisterBinding::RegisterBinding(HexField* field, BitColumn* bits, AutoWriteOn autoWriteOn, Writer write,
                                 QObject* parent, Order order)
    : QObject(parent), field_(field), bits_(bits), autoWriteOn_(std::move(autoWriteOn)), write_(std::move(write)),
      order_(order)
{
    // textChanged also fires for text the program sets, and bitClicked depends on that.
    connect(field_, &QLineEdit::textChanged, this, &RegisterBinding::fieldChanged);
    if (bits_)
        connect(bits_, &BitColumn::bitClicked, this, &RegisterBinding::bitClicked);
}

void RegisterBinding::showValue(std::uint8_t value)
{
    field_->setByte(value);
    if (bits_)
        bits_->setValue(value);
}

void RegisterBinding::fieldChanged(const QString& text)
{
    // One typed digit such as "7" waits for the second before anything happens.
    if (text.size() != 2)
        return;
    const auto value = field_->byte();
    if (!value)
        return;
    // All three are needed: a callback exists, it reports Auto Write on, and a writer exists.
    const bool autoWrite = autoWriteOn_ && autoWriteOn_() && write_;
    if (autoWrite && order_ == Order::WriteThenBits)
        write_(*value);
    if (bits_)
        bits_->setValue(*value);
    if (autoWrite && order_ == Order::BitsThenWrite)
        write_(*value);
}

void RegisterBinding::setDisabledWhileClicked(const QList<QWidget*>& widgets)
{
    // Replaces the earlier list; the QPointers let widgets deleted since then be skipped.
    disabledWhileClicked_.clear();
    for (QWidget* widget : widgets)
        disabledWhileClicked_.append(widget);
}

void RegisterBinding::bitClicked(int bit, bool set)
{
    auto enable = [this](bool on) {
        for (const QPointer<QWidget>& widget : std::as_const(disabledWhileClicked_))
            if (widget)
                widget->setEnabled(on);
    };
    // The listed widgets stay disabled while the field change and any write it triggers run.
    enable(false);
    if (const auto current = hexValue(field_->text())) {
        // Setting bit 3 of 0x41 gives 0x49; clearing bit 0 gives 0x40.
        const auto mask = static_cast<std::uint8_t>(1 << bit);
        const auto value = static_cast<std::uint8_t>(*current & 0xFF);
        // The field change does the Auto Write.
        field_->setByte(set ? (value | mask) : (value & ~mask));
    } else {
        // An empty field is no value to change a bit of: putting the others on
        // the pins as zeros would be a guess.
        bits_->setBit(bit, !set);
        // The bit goes back to the state it had before the click, and the complaint is made only
        // when a handler is set.
        if (complain_)
            complain_(field_->conversionText());
    }
    enable(true);
}

}  // namespace tw

#include "widgets/register_binding.h"

#include "widgets/bit_column.h"
#include "widgets/hex_field.h"

namespace tw {

RegisterBinding::RegisterBinding(HexField* field, BitColumn* bits, AutoWriteOn autoWriteOn, Writer write,
                                 QObject* parent, Order order)
    : QObject(parent), field_(field), bits_(bits), autoWriteOn_(std::move(autoWriteOn)), write_(std::move(write)),
      order_(order)
{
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
    if (text.size() != 2)
        return;
    const auto value = field_->byte();
    if (!value)
        return;
    const bool autoWrite = autoWriteOn_ && autoWriteOn_() && write_;
    if (autoWrite && order_ == Order::WriteThenBits)
        write_(*value);
    if (bits_)
        bits_->setValue(*value);
    if (autoWrite && order_ == Order::BitsThenWrite)
        write_(*value);
}

void RegisterBinding::bitClicked(int bit, bool set)
{
    std::uint8_t value = hexValue(field_->text()).value_or(0) & 0xFF;
    const auto mask = static_cast<std::uint8_t>(1 << bit);
    value = set ? (value | mask) : (value & ~mask);
    field_->setByte(value);
}

}  // namespace tw

#pragma once
// One register shown twice, as a hex field and as a column of bit boxes, kept in
// step; a complete change of the field writes the register while Auto Write is on.
//   field change with two characters -> boxes follow -> Auto Write writes once
//   box click -> mask into the field's value -> the field change above
// A value set to what the field already holds changes nothing and writes nothing.
// A box clicked while the field holds no number takes nothing from it: the box
// goes back, the conversion message is shown and nothing is written.
#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

namespace tw {

class BitColumn;
class HexField;

class RegisterBinding : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(std::uint8_t)>;
    using AutoWriteOn = std::function<bool()>;
    using Complaint = std::function<void(const QString& text)>;

    // Which comes first after a complete field change: the boxes following the
    // value, or the Auto Write. Either way there is one write per change.
    enum class Order { BitsThenWrite, WriteThenBits };

    RegisterBinding(HexField* field, BitColumn* bits, AutoWriteOn autoWriteOn, Writer write,
                    QObject* parent = nullptr, Order order = Order::BitsThenWrite);

    // Shows a value read from the chip: the field, then the boxes.
    void showValue(std::uint8_t value);
    // The conversion message for a box click on an empty field ("$" and the text).
    void setConversionError(Complaint complain) { complain_ = std::move(complain); }
    // Controls disabled while a box click runs (and its Auto Write with it).
    void setDisabledWhileClicked(const QList<QWidget*>& widgets);
    [[nodiscard]] HexField* field() const { return field_; }
    [[nodiscard]] BitColumn* bits() const { return bits_; }

private:
    void fieldChanged(const QString& text);
    void bitClicked(int bit, bool set);

    HexField* field_;
    BitColumn* bits_;
    AutoWriteOn autoWriteOn_;
    Writer write_;
    Order order_;
    Complaint complain_;
    QList<QPointer<QWidget>> disabledWhileClicked_;
};

}  // namespace tw

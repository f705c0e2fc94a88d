/*
 * Turns address lists into hex items and back, and keeps a combo box's chosen item as a byte. Each
 * selection change, and each selectItem call, parses the current text after its first two
 * characters and emits addressChanged.
 */
#include "widgets/address_combo.h"

namespace tw {

QList<std::uint8_t> addressesOf(const QComboBox& box)
{
    QList<std::uint8_t> addresses;
    for (int i = 0; i < box.count(); ++i) {
        bool ok = false;
        const uint a = box.itemText(i).toUInt(&ok, 16);
        if (ok && a <= 0xFF)
            addresses.append(static_cast<std::uint8_t>(a));
    }
    return addresses;
}

QStringList addressItems(std::uint8_t first, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("0x%1").arg(first + 2 * i, 2, 16, QLatin1Char('0')).toUpper().replace(
            QStringLiteral("0X"), QStringLiteral("0x"));
    return items;
}

AddressCombo::AddressCombo(const QStringList& items, QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    addItems(items);
    connect(this, &QComboBox::currentIndexChanged, this, &AddressCombo::cmbAddressChange);
    cmbAddressChange();
}

void AddressCombo::selectItem(int index)
{
    setCurrentIndex(index);
    cmbAddressChange();
}

void AddressCombo::cmbAddressChange()
{
    bool ok = false;
    // mid(2) skips the "0x". A text that does not parse gives address 0, which is still stored and
    // emitted.
    const uint value = currentText().mid(2).toUInt(&ok, 16);
    address_ = ok ? static_cast<std::uint8_t>(value) : 0;
    emit addressChanged(address_);
}

}  // namespace tw

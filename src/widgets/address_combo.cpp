#include "widgets/address_combo.h"

namespace tw {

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
    const uint value = currentText().mid(2).toUInt(&ok, 16);
    address_ = ok ? static_cast<std::uint8_t>(value) : 0;
    emit addressChanged(address_);
}

}  // namespace tw

#pragma once
// The slave address list of a chip window: items such as "0x40", each read as
// hex; the selected item is the window's slave address (write form).
#include <QComboBox>
#include <cstdint>

namespace tw {

class AddressCombo : public QComboBox {
    Q_OBJECT
public:
    explicit AddressCombo(const QStringList& items, QWidget* parent = nullptr,
                          const QString& name = QStringLiteral("cmbAddress"));
    [[nodiscard]] std::uint8_t address() const { return address_; }
    // Selects an item and takes its address (also when it was already selected).
    void selectItem(int index);

signals:
    void addressChanged(std::uint8_t address);

private:
    void cmbAddressChange();

    std::uint8_t address_ = 0;
};

// "0x40".."0x4E" style lists: count addresses from first, step 2.
[[nodiscard]] QStringList addressItems(std::uint8_t first, int count);
// The addresses a list of hex items holds ("0x40", "A0"), in its order; items
// that are no byte are left out.
[[nodiscard]] QList<std::uint8_t> addressesOf(const QComboBox& box);

}  // namespace tw

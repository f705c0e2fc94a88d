#pragma once
// A titled group of radio buttons in columns, one item chosen at a time (a
// channel, an address). A click on another item raises itemClicked; a value
// shown by the program (read from the chip) moves the choice silently.
#include <QGroupBox>
#include <cstdint>

class QButtonGroup;
class QRadioButton;

namespace tw {

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE clickItem)
public:
    // Items fill the rows left to right, `columns` to a row. Item i's button is
    // named <name>Item<i>. Item 0 is chosen at the start.
    RadioGroup(
        const QString& name, const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    [[nodiscard]] int itemIndex() const;
    [[nodiscard]] int count() const;
    [[nodiscard]] QRadioButton* item(int index) const;
    // As a user's click on item i: nothing happens when it is already chosen.
    void clickItem(int index);
    // Chooses item i without itemClicked.
    void showItem(int index);

signals:
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
    bool showing_ = false;
};

// An address list as radio buttons: item i is the address base + 2i.
class AddressRadioGroup : public RadioGroup {
    Q_OBJECT
public:
    AddressRadioGroup(const QString& name, const QString& caption, const QStringList& items, std::uint8_t base,
        int columns, QWidget* parent = nullptr);
    [[nodiscard]] std::uint8_t address() const { return static_cast<std::uint8_t>(base_ + 2 * itemIndex()); }

private:
    std::uint8_t base_;
};

// "40h".."4Eh" style items: count addresses from first, step 2.
[[nodiscard]] QStringList addressItemsH(std::uint8_t first, int count);

} // namespace tw

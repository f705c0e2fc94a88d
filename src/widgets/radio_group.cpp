/*
 * Builds radio groups. RadioGroup puts one QRadioButton per item into a grid inside a titled box
 * and registers each in a QButtonGroup under its item index, so the checked id is the chosen item.
 * The showing_ flag tells choices made by showItem, which stay silent, apart from clicks, which
 * raise itemClicked. AddressRadioGroup only adds the address arithmetic.
 */
#include "widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tw {

RadioGroup::RadioGroup(
    const QString& name, const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , buttons_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setObjectName(QStringLiteral("%1Item%2").arg(name).arg(i));
        // The id equals the item index, so checkedId() and button(index) share one numbering.
        buttons_->addButton(button, i);
        // With 4 columns, item 5 goes to row 1, column 1.
        grid->addWidget(button, i / columns, i % columns);
    }
    // With no items nothing is checked, and itemIndex() returns -1.
    if (!items.isEmpty())
        item(0)->setChecked(true);
    // idToggled fires for both the button that is unchecked and the one that is checked; only the
    // checked one passes, giving one signal per change.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !showing_)
            emit itemClicked(id);
    });
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

int RadioGroup::count() const
{
    return static_cast<int>(buttons_->buttons().size());
}

QRadioButton* RadioGroup::item(int index) const
{
    return static_cast<QRadioButton*>(buttons_->button(index));
}

void RadioGroup::clickItem(int index)
{
    // An index out of range has no button and does nothing.
    if (QRadioButton* button = item(index))
        button->click();
}

void RadioGroup::showItem(int index)
{
    // setChecked runs the toggled handler at once, while showing_ is still set, so the handler
    // stays silent.
    showing_ = true;
    if (QRadioButton* button = item(index))
        button->setChecked(true);
    showing_ = false;
}

AddressRadioGroup::AddressRadioGroup(const QString& name, const QString& caption, const QStringList& items,
    std::uint8_t base, int columns, QWidget* parent)
    : RadioGroup(name, caption, items, columns, parent)
    , base_(base)
{
}

QStringList addressItemsH(std::uint8_t first, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("%1h")
                     .arg(first + 2 * i, 2, 16, QLatin1Char('0'))
                     .toUpper()
                     .replace(QStringLiteral("H"), QStringLiteral("h"));
    return items;
}

} // namespace tw

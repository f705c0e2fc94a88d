#include "devices/common/button_row.h"

#include "widgets/device_window.h"

#include <QPushButton>

namespace tw {

QPushButton* makeButton(const ButtonRow& desc, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(desc.caption), parent);
    button->setObjectName(QString::fromUtf8(desc.name));
    button->setProperty("handler", QString::fromUtf8(desc.handler));
    setHint(button, QString::fromUtf8(desc.hint));
    return button;
}

} // namespace tw

/*
 * Turns a ButtonRow into a QPushButton parented to the given widget, with its caption, object name
 * and hint, and the handler name kept as its "handler" property.
 */
#include "devices/common/button_row.h"

#include "widgets/device_window.h"

#include <QPushButton>

namespace tw {

QPushButton* makeButton(const ButtonRow& desc, QWidget* parent)
{
    auto* button = new QPushButton(text(desc.caption), parent);
    button->setObjectName(text(desc.name));
    button->setProperty("handler", text(desc.handler));
    setHint(button, text(desc.hint));
    return button;
}

} // namespace tw

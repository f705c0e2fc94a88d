#pragma once
// Texts and buttons of the chip windows' tables. A button as table data: object name, caption, hint and the handler it
// runs (kept as the button's "handler" property).
#include <QString>

class QPushButton;
class QWidget;

namespace tw {

// A table's text (UTF-8, "I²C") as a QString.
[[nodiscard]] inline QString text(const char* s)
{
    return QString::fromUtf8(s);
}

struct ButtonRow {
    const char* name;
    const char* caption;
    const char* hint;
    const char* handler;
};

[[nodiscard]] QPushButton* makeButton(const ButtonRow& desc, QWidget* parent);

} // namespace tw

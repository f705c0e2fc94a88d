#pragma once
// A button as table data: object name, caption, hint and the handler it runs
// (kept as the button's "handler" property).
class QPushButton;
class QWidget;

namespace tw {

struct ButtonRow {
    const char* name;
    const char* caption;
    const char* hint;
    const char* handler;
};

[[nodiscard]] QPushButton* makeButton(const ButtonRow& desc, QWidget* parent);

} // namespace tw

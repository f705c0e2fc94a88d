#pragma once
// Typing rules the User Definable Device's fields and cells share: upper-case
// hex digits, at most two of them as typed (a file may still put any text in).
#include <QString>
#include <QValidator>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace tw {

class TwoHexDigitsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// A line edit with that validator, named, sized for a few characters.
[[nodiscard]] QLineEdit* makeTwoHexEdit(const QString& name, QWidget* parent);
// Exactly two hex digits as a byte; nothing for any other text.
[[nodiscard]] std::optional<std::uint8_t> twoHexDigits(const QString& text);
// Runs f whenever the widget loses the focus (a field's exit rule).
void whenFocusLeaves(QWidget* widget, std::function<void()> f);
// "" becomes ifEmpty ("00") and a single digit d "0d"; longer texts stay.
[[nodiscard]] QString padTwoDigits(const QString& text, const QString& ifEmpty = QStringLiteral("00"));
// A cell's text read as a hex byte (one or two digits, blanks around ignored);
// nothing for an empty cell, "XX" or any other text.
[[nodiscard]] std::optional<std::uint8_t> cellByte(const QString& text);

}  // namespace tw

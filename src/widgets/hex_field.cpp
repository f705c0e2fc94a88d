/*
 * Handles hex entry. hex2 and hexValue convert between bytes and hex text, a private validator
 * limits HexField's text to upper-case hex digits, and HexField applies its ExitRule when the
 * focus leaves. focusOutEvent runs complete(), which may emit notANumber, and only then emits
 * exited, so whatever listens to exited sees the completed text.
 */
#include "widgets/hex_field.h"

#include <QValidator>
#include <cctype>

namespace tw {

namespace {

// Accepts hex digits only and turns them to upper case as they are typed or pasted.
class HexValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // One character that is not an ASCII hex digit rejects the whole input, so a paste
        // containing a space is refused outright.
        for (QChar c : input)
            if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
                return Invalid;
        // The validator upper-cases the text itself, so text() never holds lower case.
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

QString hex2(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<int> hexValue(const QString& text)
{
    bool ok = false;
    // Empty text fails toInt. toInt would accept a sign, so a leading '-' or '+' is rejected
    // explicitly.
    const int value = text.trimmed().toInt(&ok, 16);
    if (!ok || text.trimmed().startsWith(QLatin1Char('-')) || text.trimmed().startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

HexField::HexField(const QString& name, QWidget* parent, int digits) : QLineEdit(parent), digits_(digits)
{
    setObjectName(name);
    setMaxLength(digits);
    setValidator(new HexValidator(this));
    setAlignment(Qt::AlignCenter);
    // Wide enough for digits + 2 of the widest letter.
    const int width = fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('W')));
    setFixedWidth(width);
}

std::optional<std::uint8_t> HexField::byte() const
{
    const auto value = hexValue(text());
    // A value above 0xFF is possible only in a field of more than two digits.
    if (!value || *value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

void HexField::complete()
{
    switch (exitRule_) {
    case ExitRule::Pad:
        // With two digits, "7" becomes "07" and "" becomes "00".
        if (text().size() < digits_)
            setText(QString(digits_ - text().size(), QLatin1Char('0')) + text());
        break;
    case ExitRule::Rewrite:
        if (const auto value = hexValue(text()))
            setText(QStringLiteral("%1").arg(*value, digits_, 16, QLatin1Char('0')).toUpper());
        else
            emit notANumber(conversionText());
        break;
    case ExitRule::FFUnlessTwo:
        setText(text().size() == digits_ ? text().toUpper() : QString(digits_, QLatin1Char('F')));
        break;
    case ExitRule::AsTyped:
        break;
    }
}

void HexField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A read-only field neither completes nor emits exited.
    if (isReadOnly())
        return;
    complete();
    emit exited();
}

}  // namespace tw

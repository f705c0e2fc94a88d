/*
 * Gives the User Definable Device its two-hex-digit text helpers. The validator accepts up to two
 * hex digits and upper-cases them as typed, and the factory builds line edits using it.
 * padTwoDigits completes short entries. twoHexDigits is a strict parser and cellByte a lenient
 * one, turning field or cell text into a byte. Focus-out hooks are event filters owned by the
 * widget they watch.
 */
#include "userdevice/hex_text.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace tw {

namespace {
bool isHexDigit(QChar c)
{
    // Only ASCII hex digits count; other digit characters are rejected.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}
class FocusWatcher : public QObject {
public:
    // Parented to the watched widget, so it is deleted with it.
    FocusWatcher(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            f_();
        // The base call returns false, so the focus event still reaches the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> f_;
};

}  // namespace

void whenFocusLeaves(QWidget* widget, std::function<void()> f)
{
    widget->installEventFilter(new FocusWatcher(widget, std::move(f)));
}

QString padTwoDigits(const QString& text, const QString& ifEmpty)
{
    if (text.isEmpty())
        return ifEmpty;
    if (text.size() == 1)
        return QLatin1Char('0') + text;
    return text;
}

QValidator::State TwoHexDigitsValidator::validate(QString& input, int&) const
{
    // Invalid, not Intermediate, makes the line edit refuse the keystroke. Empty input is
    // Acceptable, so a cleared field passes and is padded later.
    if (input.size() > 2)
        return Invalid;
    for (QChar c : std::as_const(input))
        if (!isHexDigit(c))
            return Invalid;
    // Upper-casing in place changes what the edit shows: typing "a" displays "A".
    input = input.toUpper();
    return Acceptable;
}

QLineEdit* makeTwoHexEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new TwoHexDigitsValidator(edit));
    // Four W's leave room for two characters plus the frame.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    return edit;
}

std::optional<std::uint8_t> twoHexDigits(const QString& text)
{
    // Strict form, used for the address: "7", "7F " and "G1" all give nothing.
    if (text.size() != 2 || !isHexDigit(text[0]) || !isHexDigit(text[1]))
        return std::nullopt;
    return static_cast<std::uint8_t>(text.toUInt(nullptr, 16));
}

std::optional<std::uint8_t> cellByte(const QString& text)
{
    const QString t = text.trimmed();
    // Lenient form for cells: "7" gives 7 and " 7f " gives 0x7F, while "", "XX" and "123" give
    // nothing.
    if (t.isEmpty() || t.size() > 2 || !isHexDigit(t[0]) || (t.size() == 2 && !isHexDigit(t[1])))
        return std::nullopt;
    return static_cast<std::uint8_t>(t.toUInt(nullptr, 16));
}

}  // namespace tw

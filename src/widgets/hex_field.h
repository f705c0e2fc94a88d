#pragma once
// A two-digit hex field: only hex digits, shown in upper case, completed when the
// focus leaves it. Most fields pad ("" becomes "00", "7" becomes "07"); some
// windows rewrite the value instead and complain about an empty field, others
// put "FF" in place of anything shorter than two digits.
#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace tw {

[[nodiscard]] QString hex2(std::uint8_t value);
// A field's value: its text read as hex; nothing when the text is not a number.
[[nodiscard]] std::optional<int> hexValue(const QString& text);

// What leaving a field does to its text.
enum class ExitRule {
    Pad,          // "" -> "00", "7" -> "07"
    Rewrite,      // "7" -> "07"; "" stays and notANumber("$") is raised
    FFUnlessTwo,  // two digits stay, anything shorter becomes "FF"
    AsTyped,      // the text stays as it is; the value is taken when used
};

class HexField : public QLineEdit {
    Q_OBJECT
public:
    explicit HexField(const QString& name, QWidget* parent = nullptr, int digits = 2);

    void setExitRule(ExitRule rule) { exitRule_ = rule; }
    // The text as the conversion message quotes it: the hex prefix and the text.
    [[nodiscard]] QString conversionText() const { return QLatin1Char('$') + text(); }

    // The text as a byte; nothing while it is empty (the caller reports that).
    [[nodiscard]] std::optional<std::uint8_t> byte() const;
    void setByte(std::uint8_t value) { setText(hex2(value)); }
    // What leaving the field does; also run by callers before they read it.
    void complete();

signals:
    // The focus left the field, after the completion.
    void exited();
    // Leaving the field found no number in it; text as conversionText() gives it.
    void notANumber(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int digits_;
    ExitRule exitRule_ = ExitRule::Pad;
};

}  // namespace tw

#pragma once
// A two-digit hex field: only hex digits, shown in upper case, completed to two
// digits when the focus leaves it ("" becomes "00", "7" becomes "07").
#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace tw {

[[nodiscard]] QString hex2(std::uint8_t value);
// A field's value: its text read as hex; nothing when the text is not a number.
[[nodiscard]] std::optional<int> hexValue(const QString& text);

class HexField : public QLineEdit {
    Q_OBJECT
public:
    explicit HexField(const QString& name, QWidget* parent = nullptr, int digits = 2);

    // The text as a byte; nothing while it is empty (the caller reports that).
    [[nodiscard]] std::optional<std::uint8_t> byte() const;
    void setByte(std::uint8_t value) { setText(hex2(value)); }
    // What leaving the field does; also run by callers before they read it.
    void complete();

signals:
    // The focus left the field, after the completion.
    void exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int digits_;
};

}  // namespace tw

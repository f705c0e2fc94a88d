#pragma once
// The device settings panel of the EEPROM windows ("Device Setup": Device Size,
// Address, Page Size, Write Time) with the fill and copy range edits and their
// buttons below it. Values are kept as the controls show them and converted each
// time a transfer reads them. Both EEPROM windows use it; they differ only in
// the names of the range edits and in what the size table gives them.
#include <QFrame>
#include <QLineEdit>
#include <optional>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace tw {

struct EepromSize;

// A range edit: hex digits in upper case, at most typingLimit() of them typed by
// the user. The program may write longer texts ("000" into a one-digit edit),
// which the user can then shorten.
class RangeLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit RangeLineEdit(const QString& name, QWidget* parent = nullptr);
    void setTypingLimit(int characters) { limit_ = characters; }
    [[nodiscard]] int typingLimit() const { return limit_; }

private:
    int limit_ = 4;
};

// Object names of the range edits, in the order fill from, fill to, fill with,
// copy start, copy end, target start, target end.
struct RangeEditNames {
    const char* fillFrom;
    const char* fillTo;
    const char* fillWith;
    const char* copyStart;
    const char* copyEnd;
    const char* targetStart;
    const char* targetEnd;
};

class EepromSetupPanel : public QFrame {
    Q_OBJECT
public:
    // The spin box takes 0 to kMaxWriteTimeMs milliseconds.
    static constexpr int kMaxWriteTimeMs = 1000;

    EepromSetupPanel(const RangeEditNames& names, QWidget* parent = nullptr);

    // Device Size, the Address list and value, Page Size, Write Time and the
    // range edits' texts and lengths for one size of the table.
    void configure(const EepromSize& size);

    // As the transfers read them: Device Size and Page Size and Write Time as
    // decimal, Address as hex with bit 0 cleared (nothing when it is no number).
    [[nodiscard]] int deviceSize() const;
    [[nodiscard]] std::optional<std::uint8_t> baseAddress() const;
    [[nodiscard]] int pageSize() const;
    [[nodiscard]] int writeTimeMs() const;

    // Settings that come from a file, taken as the file gives them: an address or
    // a page size that the list does not offer is added to it and chosen, so it
    // is shown and governs the transfers (an address's bit 0 is cleared when
    // it is used). Write times are kept inside the spin box's range.
    void setAddressText(const QString& text);
    void setPageSize(int bytes);
    void setWriteTimeMs(int ms);

    QLineEdit* edtDeviceSize;
    QComboBox* cmbDeviceAddress;
    QComboBox* cmbPageSize;
    QSpinBox* spnWriteTime;
    RangeLineEdit* fillFrom;
    RangeLineEdit* fillTo;
    RangeLineEdit* fillWith;
    RangeLineEdit* copyStart;
    RangeLineEdit* copyEnd;
    RangeLineEdit* targetStart;
    RangeLineEdit* targetEnd;
    QPushButton* btnFill;
    QPushButton* btnCopy;
};

}  // namespace tw

#pragma once
// TfrmGoTo: "Go To Byte...", the large EEPROM window's dialog that moves the hex
// grid's current cell to an address typed in hex or in decimal; the two edits
// follow each other and never go past the device's last address. It does not
// block the window. There is one at a time: asking again brings it back for the
// window that asked. OK and Cancel close it, and closing destroys it.
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tw {

class MemoryGrid;
class Prompter;

class TfrmGoTo : public QDialog {
    Q_OBJECT
public:
    // The dialog for a grid whose last address is maxAddress: the open one, now
    // acting on that grid, or a new one. It is shown and brought forward.
    static TfrmGoTo* showFor(MemoryGrid& grid, int maxAddress, Prompter& prompter);
    // The open dialog, if there is one.
    [[nodiscard]] static TfrmGoTo* instance();
    ~TfrmGoTo() override;

    [[nodiscard]] int maxAddress() const { return max_; }
    [[nodiscard]] MemoryGrid* target() const { return grid_; }

    // What the user types into either edit sets the other.
    void edtHexChange(const QString& text);
    void edtDecimalChange(const QString& text);
    void OKBtnClick();
    void CancelBtnClick();

    QLineEdit* edtHex;
    QLineEdit* edtDecimal;
    QLineEdit* edtNote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmGoTo(Prompter& prompter, QWidget* parent);
    void buildLayout();
    void retarget(MemoryGrid& grid, int maxAddress);
    // The note names the maximum; both edits start empty.
    void FormShow();
    void tooHigh(const QString& maximum);

    Prompter* prompter_;
    QPointer<MemoryGrid> grid_;
    QMetaObject::Connection gridGone_;
    int max_ = 0;
};

}  // namespace tw

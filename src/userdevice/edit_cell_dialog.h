#pragma once
// TfrmEditCell, "Edit Register": the value and description of one register of
// the User Definable Device. OK puts them into the definition.
#include <QDialog>

class QLineEdit;

namespace tw {

class TfrmLongI2C;

class TfrmEditCell : public QDialog {
    Q_OBJECT
public:
    TfrmEditCell(TfrmLongI2C& device, int r);
    ~TfrmEditCell() override;

    [[nodiscard]] int registerNumber() const { return r_; }
    void edtDefaultExit();
    void btnOKClick();

private:
    TfrmLongI2C& device_;
    int r_;
    QLineEdit* edtDefault_;
    QLineEdit* edtDescription_;
};

}  // namespace tw

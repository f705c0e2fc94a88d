/*
 * Lets the user edit one register of the window's definition in a dialog. The fields start from
 * the definition's value and description. The hex field is padded to two digits when focus leaves
 * it and again on OK. OK stores the value and description, refreshes the window's register label
 * and marks the window modified. The dialog deletes itself when closed, so its destructor
 * re-enables the window's File and Edit menus however it was closed.
 */
#include "userdevice/edit_cell_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "userdevice/hex_text.h"
#include "userdevice/long_i2c_window.h"
#include "widgets/hex_field.h"

namespace tw {

TfrmEditCell::TfrmEditCell(TfrmLongI2C& device, int r)
    : QDialog(&device, Qt::Dialog | Qt::WindowStaysOnTopHint), device_(device), r_(r)
{
    setObjectName(QStringLiteral("frmEditCell"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Register"));
    const DeviceDefinition& d = device.definition();
    auto* layout = new QVBoxLayout(this);
    // The register is shown as two hex digits, so r is expected to be in 0..255.
    auto* lblRegister = new QLabel(QStringLiteral("Register 0x") + hex2(static_cast<std::uint8_t>(r)), this);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    layout->addWidget(lblRegister);

    auto* fields = new QGridLayout;
    edtDefault_ = makeTwoHexEdit(QStringLiteral("edtDefault"), this);
    edtDefault_->setText(d.value(r));
    // On focus loss, "7" becomes "07" and an empty field becomes "00".
    whenFocusLeaves(edtDefault_, [this] { edtDefaultExit(); });
    fields->addWidget(new QLabel(QStringLiteral("Initial Value (hex):"), this), 0, 0);
    fields->addWidget(edtDefault_, 0, 1, Qt::AlignLeft);
    edtDescription_ = new QLineEdit(this);
    edtDescription_->setObjectName(QStringLiteral("edtDescription"));
    // A longer description from a file is not cut short by merely opening it here.
    edtDescription_->setMaxLength(std::max<int>(40, static_cast<int>(d.description(r).size())));
    edtDescription_->setText(d.description(r));
    // The field is wide enough for 40 'n' characters, the usual maximum length.
    edtDescription_->setMinimumWidth(edtDescription_->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
    fields->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    fields->addWidget(edtDescription_, 1, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditCell::btnOKClick);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

TfrmEditCell::~TfrmEditCell()
{
    // Runs on every way of closing, since the dialog deletes itself.
    device_.setFileAndEditMenusEnabled(true);
}

void TfrmEditCell::edtDefaultExit()
{
    edtDefault_->setText(padTwoDigits(edtDefault_->text()));
}

void TfrmEditCell::btnOKClick()
{
    // OK can be triggered by Enter while focus stays in the value field, so padding is repeated
    // here: "7" is stored as "07".
    edtDefaultExit();
    DeviceDefinition& d = device_.definition();
    d.setValue(r_, edtDefault_->text());
    d.setDescription(r_, edtDescription_->text());
    // The value reaches the grid through cellsChanged, but setDescription sends no signal. The
    // register label is therefore refreshed explicitly.
    device_.refreshRegisterLabel();
    device_.setModified();
    close();
}

}  // namespace tw

// The EEPROM windows' widgets: the grid on the left; on the right the Byte
// Address, the transfer buttons and the settings panel with the range edits.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "memory/eeprom_programmer.h"

namespace tw {

namespace {

// The hint goes through setHint, unlike the settings panel's buttons, which set their tool and
// status tips directly.
QPushButton* transferButton(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    setHint(button, hint);
    return button;
}

}  // namespace

void EepromProgrammer::buildLayout()
{
    // Giving the layout this window as parent installs it as the window's layout. gridHolder_
    // starts empty, with a zero-margin vertical layout ready for the grid.
    auto* root = new QHBoxLayout(this);
    gridHolder_ = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(gridHolder_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(gridHolder_);

    auto* side = new QVBoxLayout;
    auto* address = new QHBoxLayout;
    address->setSpacing(0);
    // The Byte Address is two labels with no spacing between them: a fixed prefix, then
    // lblWordAddress_ holding the hex digits, starting at "000".
    lblWordAddress1_ = new QLabel(QStringLiteral("Byte Address = 0x"), this);
    lblWordAddress1_->setObjectName(QStringLiteral("lblWordAddress1"));
    lblWordAddress_ = new QLabel(QStringLiteral("000"), this);
    lblWordAddress_->setObjectName(QStringLiteral("lblWordAddress"));
    address->addWidget(lblWordAddress1_);
    address->addWidget(lblWordAddress_);
    address->addStretch(1);
    side->addLayout(address);

    // Read Byte and Read All go in row 0, Write Byte and Write All in row 1, and Verify spans both
    // columns in row 2.
    auto* buttons = new QGridLayout;
    btnReadOne_ = transferButton("btnReadOne", QStringLiteral("Read &Byte"),
                                 QStringLiteral("Read the byte defined by Byte Address"), this);
    btnRead_ = transferButton("btnRead", QStringLiteral("&Read All"), QStringLiteral("Read entire EEPROM"), this);
    btnWriteOne_ = transferButton("btnWriteOne", QStringLiteral("Write B&yte"),
                                  QStringLiteral("Write byte defined by Byte Address"), this);
    btnWrite_ = transferButton("btnWrite", QStringLiteral("&Write All"), QStringLiteral("Write entire EEPROM"), this);
    btnVerify_ = transferButton("btnVerify", QStringLiteral("Verify"),
                                QStringLiteral("Verify EE contents against data in grid"), this);
    buttons->addWidget(btnReadOne_, 0, 0);
    buttons->addWidget(btnRead_, 0, 1);
    buttons->addWidget(btnWriteOne_, 1, 0);
    buttons->addWidget(btnWrite_, 1, 1);
    buttons->addWidget(btnVerify_, 2, 0, 1, 2);
    side->addLayout(buttons);

    // The panel takes its range edit names from kind_, so kind_ must already be set when
    // buildLayout runs.
    settings_ = new EepromSetupPanel(kind_.rangeEdits, this);
    side->addWidget(settings_);
    side->addStretch(1);
    root->addLayout(side);
    // The trailing stretch takes up the spare width, keeping the grid and the side column packed
    // on the left.
    root->addStretch(1);

    // The click handlers are virtual: each window runs its own transfers.
    connect(btnReadOne_, &QPushButton::clicked, this, &EepromProgrammer::btnReadOneClick);
    connect(btnRead_, &QPushButton::clicked, this, &EepromProgrammer::btnReadClick);
    connect(btnWriteOne_, &QPushButton::clicked, this, &EepromProgrammer::btnWriteOneClick);
    connect(btnWrite_, &QPushButton::clicked, this, &EepromProgrammer::btnWriteClick);
    connect(btnVerify_, &QPushButton::clicked, this, &EepromProgrammer::btnVerifyClick);
    // Fill and Copy Block are not virtual: they edit only the grid, the same way in both windows.
    connect(settings_->btnFill, &QPushButton::clicked, this, &EepromProgrammer::btnFillClick);
    connect(settings_->btnCopy, &QPushButton::clicked, this, &EepromProgrammer::btnCopyClick);
}

}  // namespace tw

/*
 * The frequency dialog: a spin box for the clock in kHz, a label with the adapter's maximum and an
 * OK button that accepts; frequency reads the spin box back. When fixedClock carries a reason, the
 * spin box is disabled, the maximum is hidden and the reason is shown in its place.
 */
#include "shell/bitrate_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tw {

TfrmBitrate::TfrmBitrate(int frequencyKHz, int maxFrequencyKHz, QWidget* parent, const QString& fixedClock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmBitrate"));
    setWindowTitle(QStringLiteral("I²C Frequency"));

    auto* pnlBitrate = new QFrame(this);
    pnlBitrate->setObjectName(QStringLiteral("pnlBitrate"));
    pnlBitrate->setFrameShape(QFrame::StyledPanel);
    const QString hint = QStringLiteral("Click on up/down arrows to increase/decrease frequency");
    pnlBitrate->setToolTip(hint);
    pnlBitrate->setStatusTip(hint);

    edtFrequency_ = new QSpinBox(pnlBitrate);
    edtFrequency_->setObjectName(QStringLiteral("edtFrequency"));
    // The range is set before the value, so the spin box clamps a frequency outside 1 to 400: 0
    // shows as 1. The dialog itself does not hold the value to the maximum in the label.
    edtFrequency_->setRange(1, 400);
    edtFrequency_->setAlignment(Qt::AlignRight);
    edtFrequency_->setValue(frequencyKHz);
    auto* lblFrequency = new QLabel(QStringLiteral("kHz"), pnlBitrate);
    lblFrequency->setObjectName(QStringLiteral("lblFrequency"));
    lblMax_ = new QLabel(QStringLiteral("Max Clock = %1 kHz").arg(maxFrequencyKHz), pnlBitrate);
    lblMax_->setObjectName(QStringLiteral("lblMax"));

    auto* row = new QHBoxLayout;
    row->addWidget(edtFrequency_);
    row->addWidget(lblFrequency);
    auto* panelLayout = new QVBoxLayout(pnlBitrate);
    panelLayout->addLayout(row);
    panelLayout->addWidget(lblMax_);
    if (!fixedClock.isEmpty()) {
        edtFrequency_->setEnabled(false);
        lblMax_->hide();
        auto* lblFixed = new QLabel(fixedClock, pnlBitrate);
        lblFixed->setObjectName(QStringLiteral("lblFixedClock"));
        lblFixed->setWordWrap(true);
        panelLayout->addWidget(lblFixed);
    }

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlBitrate);
    layout->addWidget(btnOK_, 0, Qt::AlignHCenter);
    // Fixed to the size hint once every widget, including the optional reason, is in the layout,
    // so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

int TfrmBitrate::frequency() const
{
    return edtFrequency_->value();
}

}  // namespace tw

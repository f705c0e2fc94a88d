/*
 * Implements small tool windows that each edit one register of a TfrmLongI2C: a slider, a spin box
 * and eight bit toggles. A subclass shows a byte through showValue, and its control's change comes
 * back through RegisterEditor::valueChanged. That method stores the cell, can send the byte over
 * the bus and marks the device modified. The reacting_ flag gates this path, so values set by
 * start or on reactivation are not written back. makeRegisterEditor picks the subclass and sets
 * its register name.
 */
#include "userdevice/value_editors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "userdevice/hex_text.h"
#include "userdevice/long_i2c_window.h"
#include "widgets/auto_write_box.h"
#include "widgets/hex_field.h"

namespace tw {

// A tool window parented to the device window, so the device's editors() finds it.
// WA_DeleteOnClose deletes it on close, which also takes it out of that list.
RegisterEditor::RegisterEditor(TfrmLongI2C& device, int r, const QString& autoWriteName)
    : QWidget(&device, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint),
      device_(device), r_(r)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("0x") + hex2(static_cast<std::uint8_t>(r)));
    autoWrite_ = new AutoWriteBox(this, autoWriteName);
}

// reacting_ is set only after the first showValue, so the control's change signal during that
// first display writes neither the cell nor the bus.
void RegisterEditor::start(std::uint8_t value)
{
    showValue(value, hex2(value));
    reacting_ = true;
}

void RegisterEditor::valueChanged(std::uint8_t value)
{
    if (!reacting_)
        return;
    // Selecting the register first makes the grid, current_ and the label follow the editor. The
    // value is then stored as two hex digits, e.g. 200 as hex2(200).
    device_.selectRegister(r_);
    device_.definition().setValue(r_, hex2(value));
    // A failed write switches this editor's Auto Write off; the cell keeps the value.
    if (autoWrite_->isChecked() && !device_.editorWrite(r_, value))
        autoWrite_->setChecked(false);
    device_.setModified();
}

void RegisterEditor::FormActivate()
{
    // reacting_ is off while the control is refreshed from the cell, which the grid or a dialog
    // may have changed, so the refresh writes nothing back.
    reacting_ = false;
    device_.selectRegister(r_);
    const QString cell = device_.definition().value(r_);
    // A cell emptied or made "XX" meanwhile leaves the control as it was.
    if (const auto value = cellByte(cell))
        showValue(*value, cell);
    reacting_ = true;
}

void RegisterEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Translating to the bottom edge and rotating by -90 degrees makes x run upward, so the drawing
// rectangle swaps width and height and the text reads from bottom to top.
void VerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

TfrmSlider::TfrmSlider(TfrmLongI2C& device, int r, std::uint8_t value)
    : RegisterEditor(device, r, QStringLiteral("chbAutoWrite"))
{
    setObjectName(QStringLiteral("frmSlider"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QStringLiteral("Slider"));
    // The range 0 to 255 covers one byte, and a page step of 16 moves the high hex digit by one.
    slider_->setRange(0, 255);
    slider_->setSingleStep(1);
    slider_->setPageStep(16);
    // A height of 256 gives about one pixel per value.
    slider_->setMinimumHeight(256);
    lblRegName_ = new VerticalLabel(QStringLiteral("Register Name"), this);
    lblRegName_->setObjectName(QStringLiteral("lblRegName"));
    row->addWidget(slider_);
    row->addWidget(lblRegName_);
    layout->addLayout(row);
    setHint(autoWrite(), QStringLiteral("Send I²C message when slider changed"));
    layout->addWidget(autoWrite());
    connect(slider_, &QSlider::valueChanged, this, &TfrmSlider::SliderChange);
    start(value);
}

void TfrmSlider::SliderChange(int value)
{
    valueChanged(static_cast<std::uint8_t>(value));
}

void TfrmSlider::showValue(std::uint8_t value, const QString&)
{
    slider_->setValue(value);
}

void TfrmSlider::changeEvent(QEvent* event)
{
    RegisterEditor::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        slider_->update();  // FormDeactivate
}

TfrmBits::TfrmBits(TfrmLongI2C& device, int r, std::uint8_t value)
    : RegisterEditor(device, r, QStringLiteral("chbBitsUpdate"))
{
    setObjectName(QStringLiteral("frmBits"));
    setHint(this, QStringLiteral("Click on bits to toggle value"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int bit = 0; bit < 8; ++bit) {
        auto* digit = new QLineEdit(this);
        digit->setObjectName(QStringLiteral("edtDigit%1").arg(bit));
        digit->setReadOnly(true);
        digit->setMaxLength(1);
        digit->setAlignment(Qt::AlignCenter);
        digit->setFixedWidth(digit->fontMetrics().horizontalAdvance(QStringLiteral("WW")));
        digit->setProperty("bit", bit);
        // The digits are read-only, so clicks reach this window's event filter, which turns a
        // press into a bit toggle.
        digit->installEventFilter(this);
        digits_ << digit;
    }
    // Digit i holds bit i, but the digits are added from 7 down to 0 so the most significant bit
    // is leftmost.
    for (int bit = 7; bit >= 0; --bit)
        row->addWidget(digits_[bit]);
    layout->addLayout(row);
    lblRegName_ = new QLabel(QStringLiteral("Undefined Register"), this);
    lblRegName_->setObjectName(QStringLiteral("lblRegName"));
    layout->addWidget(lblRegName_);
    layout->addWidget(autoWrite());
    start(value);
}

bool TfrmBits::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* digit = qobject_cast<QLineEdit*>(watched); digit && digits_.contains(digit))
            edtDigitClick(digit->property("bit").toInt());
    // The event is passed on after handling, so the line edit still gets its press.
    return RegisterEditor::eventFilter(watched, event);
}

void TfrmBits::edtDigitClick(int bit)
{
    QLineEdit* digit = digits_.value(bit);
    if (!digit)
        return;
    // Any text other than "0" becomes "0"; for example, digits showing 1 on bits 7 and 0 then give
    // 0x81.
    digit->setText(digit->text() != QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"));
    // edtDigitChange: the value is the sum of the bits shown.
    int value = 0;
    for (int i = 0; i < 8; ++i)
        if (digits_[i]->text() == QLatin1String("1"))
            value |= 1 << i;
    valueChanged(static_cast<std::uint8_t>(value));
}

void TfrmBits::showValue(std::uint8_t value, const QString&)
{
    // Bit i of the value goes to digit i, e.g. 0x05 shows 1 on digits 0 and 2.
    for (int i = 0; i < 8; ++i)
        digits_[i]->setText((value >> i) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

TfrmSpin::TfrmSpin(TfrmLongI2C& device, int r, std::uint8_t value)
    : RegisterEditor(device, r, QStringLiteral("chbUpdate"))
{
    setObjectName(QStringLiteral("frmSpin"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    spin_ = new QSpinBox(this);
    spin_->setObjectName(QStringLiteral("spnRegister"));
    spin_->setRange(0, 255);
    // Changed by its arrows only.
    spin_->findChild<QLineEdit*>()->setReadOnly(true);
    setHint(spin_, QStringLiteral("Click on up/down arrows to inc./dec. value"));
    lblSpin_ = new QLabel(QStringLiteral("Decimal"), this);
    lblSpin_->setObjectName(QStringLiteral("lblSpin"));
    row->addWidget(spin_);
    row->addWidget(lblSpin_);
    layout->addLayout(row);
    lblRegName_ = new QLabel(QStringLiteral("  Undefined Register"), this);
    lblRegName_->setObjectName(QStringLiteral("lblRegName"));
    layout->addWidget(lblRegName_);
    layout->addWidget(autoWrite());
    connect(spin_, &QSpinBox::valueChanged, this, &TfrmSpin::spnOnChange);
    start(value);
}

void TfrmSpin::spnOnChange(int value)
{
    // This slot checks reacting() itself, because setValue in showValue also emits valueChanged;
    // skipping it then keeps the label that showValue sets from the cell text.
    if (!reacting())
        return;
    lblSpin_->setText(QStringLiteral("0x") + hex2(static_cast<std::uint8_t>(value)));
    valueChanged(static_cast<std::uint8_t>(value));
}

void TfrmSpin::showValue(std::uint8_t value, const QString& cellText)
{
    spin_->setValue(value);
    // The label shows the cell's own text after 0x, not a reformatted value.
    lblSpin_->setText(QStringLiteral("0x") + cellText);
}

RegisterEditor* makeRegisterEditor(RegisterEditor::Kind kind, TfrmLongI2C& device, int r, std::uint8_t value)
{
    RegisterEditor* editor = nullptr;
    switch (kind) {
    case RegisterEditor::Kind::Slider:
        editor = new TfrmSlider(device, r, value);
        break;
    case RegisterEditor::Kind::Spin:
        editor = new TfrmSpin(device, r, value);
        break;
    case RegisterEditor::Kind::Bits:
        editor = new TfrmBits(device, r, value);
        break;
    }
    // The name is set once the subclass is built, from the definition's description of r.
    editor->setRegisterName(device.definition().description(r));
    return editor;
}

}  // namespace tw

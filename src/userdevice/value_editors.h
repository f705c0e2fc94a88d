#pragma once
// The value editors of the User Definable Device: small tool windows, each
// bound to one register for its life, that put every new value into the
// register's cell and, with their own Auto Write box on, write it at once.
// TfrmSlider has a slider, TfrmSpin an up/down counter, TfrmBits eight bits to
// click. Activating an editor shows the cell's value again without writing.
#include <QLabel>
#include <QList>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QSlider;
class QSpinBox;

namespace tw {

class AutoWriteBox;
class TfrmLongI2C;

class RegisterEditor : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Slider, Spin, Bits };

    // Caption "0x12" and the register's description; the control starts at
    // value, nothing is written.
    RegisterEditor(TfrmLongI2C& device, int r, const QString& autoWriteName);

    [[nodiscard]] int registerNumber() const { return r_; }
    [[nodiscard]] AutoWriteBox* autoWrite() const { return autoWrite_; }
    void setRegisterName(const QString& text) { lblRegName_->setText(text); }
    // Selects the register's cell and shows its value, writing nothing.
    void FormActivate();

protected:
    // Puts a value into the control without reacting to it.
    virtual void showValue(std::uint8_t value, const QString& cellText) = 0;
    // A new value from the control: into the cell, and out on the bus under Auto Write.
    void valueChanged(std::uint8_t value);
    // Starts reacting to the control once it shows the first value.
    void start(std::uint8_t value);
    void changeEvent(QEvent* event) override;
    [[nodiscard]] bool reacting() const { return reacting_; }

    QLabel* lblRegName_ = nullptr;
    TfrmLongI2C& device_;

private:
    int r_;
    AutoWriteBox* autoWrite_;
    bool reacting_ = false;
};

// The description written upwards beside the slider.
class VerticalLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return QLabel::sizeHint().transposed(); }
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint().transposed(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfrmSlider : public RegisterEditor {
    Q_OBJECT
public:
    TfrmSlider(TfrmLongI2C& device, int r, std::uint8_t value);
    void SliderChange(int value);

protected:
    void showValue(std::uint8_t value, const QString& cellText) override;
    void changeEvent(QEvent* event) override;

private:
    QSlider* slider_;
};

class TfrmBits : public RegisterEditor {
    Q_OBJECT
public:
    TfrmBits(TfrmLongI2C& device, int r, std::uint8_t value);
    // A click on the field of that bit toggles it.
    void edtDigitClick(int bit);

protected:
    void showValue(std::uint8_t value, const QString& cellText) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> digits_;  // bit 0 first
};

class TfrmSpin : public RegisterEditor {
    Q_OBJECT
public:
    TfrmSpin(TfrmLongI2C& device, int r, std::uint8_t value);
    void spnOnChange(int value);

protected:
    void showValue(std::uint8_t value, const QString& cellText) override;

private:
    QSpinBox* spin_;
    QLabel* lblSpin_;
};

[[nodiscard]] RegisterEditor* makeRegisterEditor(RegisterEditor::Kind kind, TfrmLongI2C& device, int r,
                                                 std::uint8_t value);

}  // namespace tw

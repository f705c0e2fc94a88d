#pragma once
// The I²C Frequency dialog: a spin edit of 1 to 400 kHz and the limit the
// frame enforces when OK applies it.
#include <QDialog>

class QLabel;
class QSpinBox;
class QPushButton;

namespace tw {

class TfrmBitrate : public QDialog {
    Q_OBJECT
public:
    // fixedClock: why the adapter in use cannot change its clock (the kernel
    // sets it); the edit is then shown but disabled, with the reason under it.
    TfrmBitrate(int frequencyKHz, int maxFrequencyKHz, QWidget* parent = nullptr, const QString& fixedClock = {});
    // The edit's value, whole kHz.
    [[nodiscard]] int frequency() const;
    [[nodiscard]] QSpinBox* edtFrequency() const { return edtFrequency_; }

private:
    QSpinBox* edtFrequency_;
    QLabel* lblMax_;
    QPushButton* btnOK_;
};

}  // namespace tw

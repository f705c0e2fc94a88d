#pragma once
// The NE1617 remote/local temperature monitor: nine read groups (temperatures,
// status, configuration, rate and the four limits) made from one table, and the
// write side (configuration boxes, rate combo, limit spinners) under Auto Write,
// with One Shot, Read All and Write All.
#include "widgets/device_window.h"

#include <QSpinBox>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;

namespace tw {

class StateCheckBox;

// A spin box changed only by its arrows, the arrow keys and the wheel.
class ArrowSpinBox : public QSpinBox {
    Q_OBJECT
public:
    ArrowSpinBox(const QString& name, int minimum, int maximum, int value, QWidget* parent = nullptr);
};

class TfrmNE1617 : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmNE1617(AppContext& context, QWidget* parent = nullptr);
    ~TfrmNE1617() override;

    [[nodiscard]] QString simulatedChip() const override { return QStringLiteral("NE1617"); }

    // Reads of the commands 0x00 to 0x08 (btnReadReg0Click ... btnRELLClick).
    StatusCode readRegister(int command);
    void chbWCClick();
    void cmbWCRChange();
    void limitChange(int limit);
    void btnOneShotClick();
    void btnReadAllClick();
    void btnWriteAllClick();

    [[nodiscard]] StatusCode lastStatus() const { return lastStatus_; }

private:
    QWidget* buildReadGroups();
    QWidget* buildWriteSide();
    void showRead(int command, std::uint8_t value);
    StatusCode write(std::uint8_t command, std::uint8_t value);

    std::unique_ptr<RegisterAccess> strict_;  // reads: strict acknowledge test, hourglass
    std::unique_ptr<RegisterAccess> writes_;  // a failed write switches Auto Write off
    std::array<QGroupBox*, 9> groups_{};
    std::array<QLabel*, 9> texts_{};
    std::array<StateCheckBox*, 6> statusBoxes_{};
    std::array<StateCheckBox*, 2> rcBoxes_{};
    QGroupBox* grbWC_ = nullptr;
    QGroupBox* grbWCR_ = nullptr;
    StateCheckBox* chbWCM_ = nullptr;
    StateCheckBox* chbWCRS_ = nullptr;
    QComboBox* cmbWCR_ = nullptr;
    std::array<ArrowSpinBox*, 4> limits_{};
    StatusCode lastStatus_ = 0;
    bool readAllBusy_ = false;
    bool writeAllBusy_ = false;
};

}  // namespace tw

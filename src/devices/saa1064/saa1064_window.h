#pragma once
// The SAA1064 four-digit LED driver: the control register (mode boxes and the
// segment current slider), four digits of eight segment LEDs, the status byte,
// and the 21-byte data file that keeps the address and the five registers.
#include "widgets/device_window.h"

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tw {

class BitColumn;
class Led;
class LedMatrixHex;

class TfrmSAA1064 : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmSAA1064(AppContext& context, QWidget* parent = nullptr);
    ~TfrmSAA1064() override;

    [[nodiscard]] QString simulatedChip() const override { return QStringLiteral("SAA1064"); }

    void chbDigitClick(int digit, int bit, bool set);
    void chbControlClick(int bit, bool set);
    void trbBrightChange(int position);
    void btnReadClick();
    void btnWriteClick();
    void mnuOpenClick();
    void mnuSaveAsClick();
    // The single write of Auto Write: the register's display at its sub-address.
    StatusCode SAAI2CDigit(int subAddress);

    // Sub-address 0 is the control register, 1 to 4 the digits.
    [[nodiscard]] std::uint8_t reg(int subAddress) const { return regs_.at(static_cast<std::size_t>(subAddress)); }

private:
    QGroupBox* buildControl();
    QGroupBox* buildDigit(int digit);
    void showRegister(int subAddress);
    void showCurrent(int position);
    void followDynamicMode();

    std::array<std::uint8_t, 5> regs_ {};
    std::array<LedMatrixHex*, 5> displays_ {};
    std::array<QCheckBox*, 4> controlBoxes_ {};
    std::array<BitColumn*, 5> digitLeds_ {}; // [1] to [4]
    std::array<QGroupBox*, 5> digitGroups_ {};
    QSlider* trbBright_ = nullptr;
    QLabel* ledCurrent_ = nullptr;
    Led* ledStatus_ = nullptr;
    QPushButton* btnWrite_ = nullptr;
    std::unique_ptr<RegisterAccess> autoAccess_; // switches Auto Write off when it fails
    bool readBusy_ = false;
    bool writeBusy_ = false;
};

} // namespace tw

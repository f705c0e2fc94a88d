#pragma once
// The PCK2001/PCK2001M clock buffer: eighteen output LEDs in three enable
// bytes, all sent at once in one block write at the fixed address 0xD2. The
// PCK2001M lacks BUF_OUT4 to BUF_OUT11; their LEDs are cleared and disabled.
#include "widgets/device_window.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;

namespace tw {

class LedCheckBox;
class LedMatrixHex;

class TfrmPCK2001 : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr std::uint8_t kAddress = 0xD2;

    explicit TfrmPCK2001(AppContext& context, QWidget* parent = nullptr);
    ~TfrmPCK2001() override;

    // mnuPCK2001 or mnuPCK2001M: the variant is chosen and applied, also in an open window.
    void applyLaunchVariant(const QString& menuItem) override;
    [[nodiscard]] QString simulatedChip() const override;
    [[nodiscard]] std::uint8_t simulatedChipAddress() const override { return kAddress; }

    void cmbDeviceSelectChange();
    void btnDisableAllClick();
    void btnEnableAllClick();
    void btnWriteAllClick();
    // The block write of the three bytes; a failure switches Auto Write off.
    StatusCode SendBytes();
    [[nodiscard]] std::uint8_t byte(int n) const { return bytes_.at(static_cast<std::size_t>(n)); }

private:
    struct Output {
        LedCheckBox* led;
        int byte;
        std::uint8_t mask;
    };

    void outputChanged(const Output& output, bool checked);
    // Every LED set (Enable All) or cleared, then one write under Auto Write.
    void setAll(bool enabled);
    [[nodiscard]] bool mobile() const;

    std::vector<Output> outputs_; // BUF_OUT0 .. BUF_OUT17
    std::array<std::uint8_t, 3> bytes_ {};
    std::array<LedMatrixHex*, 3> displays_ {};
    QComboBox* cmbDeviceSelect_ = nullptr;
    std::unique_ptr<RegisterAccess> access_;
    bool busy_ = false;
};

} // namespace tw

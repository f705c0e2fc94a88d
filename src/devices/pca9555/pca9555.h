#pragma once
// The 16-bit I/O expanders PCA9535, PCA9539 and PCA9555: four register pairs,
// read and written a pair at a time, outputs shown as LEDs that light for a low
// output.
#include "devices/common/register_bank_window.h"

namespace tw {

[[nodiscard]] const BankTable& pca9555Table();

class TfrmPCA9555 : public RegisterBankWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9555(AppContext& context) : RegisterBankWindow(context, pca9555Table()) {}
};

}  // namespace tw

#pragma once
// The 8-bit I/O expanders with input, output, polarity and configuration
// registers: PCA9534, PCA9538, PCA9554 and PCA9554A in one window, PCA9556 and
// PCA9557 in another. Both are the register-bank window with their own tables.
#include "devices/common/register_bank_window.h"

namespace tw {

[[nodiscard]] const BankSpec& pca9554Spec();
[[nodiscard]] const BankSpec& pca9556Spec();

class TfrmPCA9554 : public RegisterBankWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9554(AppContext& context) : RegisterBankWindow(context, pca9554Spec()) {}
};

class TfrmPCA9556 : public RegisterBankWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9556(AppContext& context) : RegisterBankWindow(context, pca9556Spec()) {}
};

}  // namespace tw

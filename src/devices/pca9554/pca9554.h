#pragma once
// The 8-bit I/O expanders with input, output, polarity and configuration
// registers: PCA9534, PCA9538, PCA9554 and PCA9554A in one window, PCA9556 and
// PCA9557 in another. Both are the register-bank window with their own tables.
#include "devices/common/register_bank_window.h"

namespace tw {

[[nodiscard]] const BankTable& pca9554Table();
[[nodiscard]] const BankTable& pca9556Table();

class TfrmPCA9554 : public RegisterBankWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9554(AppContext& context) : RegisterBankWindow(context, pca9554Table()) {}
};

class TfrmPCA9556 : public RegisterBankWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9556(AppContext& context) : RegisterBankWindow(context, pca9556Table()) {}
};

}  // namespace tw

#pragma once
// PCA8550, PCA9559, PCA9560 and PCA9561 non-volatile registers: the
// non-volatile register window with its table; all four Device menu items
// open it and their chip answers where the panels share an address.
#include "devices/pca8550/nv_window.h"

namespace tw {

[[nodiscard]] const NvTable& pca8550Table();

class TfrmPCA8550 : public NvRegisterWindow {
    Q_OBJECT
public:
    explicit TfrmPCA8550(AppContext& context)
        : NvRegisterWindow(context, pca8550Table())
    {
    }
};

} // namespace tw

#pragma once
// The I²C multiplexers (PCA9540B, PCA9542A, PCA9544A) in one window and the
// switches (PCA9543A, PCA9545A, PCA9546A, PCA9548A, PCA9549) in another, every
// chip a panel of its own. Both are the multiplexer window with their tables.
#include "devices/pca9544/mux_window.h"

namespace tw {

[[nodiscard]] const MuxTable& pca954xTable();
[[nodiscard]] const MuxTable& pca9543Table();

class TfrmPCA954x : public MuxWindow {
    Q_OBJECT
public:
    explicit TfrmPCA954x(AppContext& context)
        : MuxWindow(context, pca954xTable())
    {
    }
};

class TfrmPCA9543 : public MuxWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9543(AppContext& context)
        : MuxWindow(context, pca9543Table())
    {
    }
};

} // namespace tw

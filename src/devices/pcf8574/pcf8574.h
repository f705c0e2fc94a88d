#pragma once
// The quasi-bidirectional I/O expanders: the PCF8574 and PCF8574A side by side
// in one window, the 16-bit PCF8575 in another. Both are the quasi-port window
// with their own tables.
#include "devices/pcf8574/quasi_window.h"

namespace tw {

[[nodiscard]] const QuasiTable& pcf8574Table();
[[nodiscard]] const QuasiTable& pcf8575Table();

class TfrmPCF8574 : public QuasiPortWindow {
    Q_OBJECT
public:
    explicit TfrmPCF8574(AppContext& context)
        : QuasiPortWindow(context, pcf8574Table())
    {
    }
};

class TfrmPCF8575 : public QuasiPortWindow {
    Q_OBJECT
public:
    explicit TfrmPCF8575(AppContext& context)
        : QuasiPortWindow(context, pcf8575Table())
    {
    }
};

} // namespace tw

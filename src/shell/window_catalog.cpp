#include "shell/launch_table.h"

namespace tw {

// Each window class the program has, by the name the Device menu launches it by.
// A new window adds one line here:
//   registry.add(QStringLiteral("TfrmPCA9555"), [](AppContext& c) { return new TfrmPCA9555(c); });
void registerWindows(WindowRegistry& registry)
{
    Q_UNUSED(registry);
}

}  // namespace tw

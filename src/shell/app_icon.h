#pragma once
// The program's own icon: a chip on its two bus lines, drawn rather than
// loaded, so it needs no image plugin and scales to every size asked for.
#include <QIcon>

namespace tw {

[[nodiscard]] QIcon programIcon();

}  // namespace tw

#include "services/transfer_progress.h"

namespace tw {

QString timeLeftText(qint64 elapsedMs, int done, int total)
{
    if (done <= 0 || done >= total)
        return {};
    const qint64 leftMs = elapsedMs * (total - done) / done;
    // Whole seconds, rounded up, so the last second still shows "1 s".
    const qint64 seconds = (leftMs + 999) / 1000;
    if (seconds < 60)
        return QStringLiteral("About %1 s left").arg(seconds);
    return QStringLiteral("About %1 min %2 s left").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace tw

/*
 * Draws a fixed 40-character progress bar on standard error, overwriting it with a carriage return
 * only when the whole percentage changes. finish ends the line only after a bar was drawn.
 */
#include "cli/terminal_progress.h"

namespace tw::cli {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

void TerminalProgress::update(int done, int total)
{
    if (!enabled_ || total <= 0)
        return;
    // The multiplication is done in long long so done*100 cannot overflow an int. For example, 450
    // of 1000 gives 45%, which fills 18 of the 40 cells.
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    err_ << '\r' << label_ << " [" << QString(filled, QLatin1Char('#')) << QString(kBarWidth - filled, QLatin1Char('.'))
         << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << '%';
    err_.flush();
}

void TerminalProgress::finish()
{
    if (shownPercent_ < 0)
        return;
    err_ << '\n';
    err_.flush();
    // Resetting to -1 makes a second finish, such as the destructor's, do nothing and lets a later
    // update draw again.
    shownPercent_ = -1;
}

}  // namespace tw::cli

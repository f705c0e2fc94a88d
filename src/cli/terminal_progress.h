#pragma once
// The progress bar of a long transfer on standard error, redrawn in place
// ("Writing [#########...........]  45%"); silent when standard error is not a
// terminal, so logs of scripted runs stay clean.
#include <QString>
#include <QTextStream>

namespace tw::cli {

class TerminalProgress {
public:
    TerminalProgress(QTextStream& err, bool enabled, QString label)
        : err_(err), enabled_(enabled), label_(std::move(label))
    {
    }
    ~TerminalProgress() { finish(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Redraws only when the whole percentage changes.
    void update(int done, int total);
    // Ends the line (once, and only when something was drawn).
    void finish();

private:
    QTextStream& err_;
    bool enabled_;
    QString label_;
    int shownPercent_ = -1;
};

}  // namespace tw::cli

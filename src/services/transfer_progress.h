#pragma once
// What a window shows while a long transfer runs (a whole-device read, write or
// verify): how many bytes are done and how long the rest will take, and a
// Cancel the transfer asks for at its page and byte boundaries. The program
// shows a small modal panel; tests script it, so they press Cancel after any
// number of pages without a modal loop.
#include <QString>
#include <QtGlobal>

namespace tw {

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // A stage of the transfer ("Writing", "Verifying"); its count and its time
    // start again from zero.
    virtual void beginStage(const QString& stage) = 0;
    // done of the stage's total bytes.
    virtual void advance(int done, int total) = 0;
    [[nodiscard]] virtual bool cancelRequested() const = 0;
};

// "About 27 s left", "About 1 min 05 s left": the time the rest will take at the
// pace so far (elapsed / done × the bytes left); empty before anything is done
// and once everything is.
[[nodiscard]] QString timeLeftText(qint64 elapsedMs, int done, int total);

}  // namespace tw

#pragma once
// One long transfer of a memory window (Read All, Write All with its verify,
// Verify), from its first bus action to its end: the progress panel with its
// Cancel, the frame, its menus and every other window closed to the user's
// input while they go on painting, and the events that paint the program
// between pages and bytes. It all stays on the user-interface thread: the bus is
// used only between the events processed here, and only by this transfer.
#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "memory/eeprom_transfer.h"

class QObject;

namespace tw {

class DeviceWindow;
class TransferProgress;

class TransferSession {
public:
    // current: the window's pointer to its running session, set for the
    // session's length, so that a verify run inside a Write All joins it.
    TransferSession(DeviceWindow& window, TransferSession*& current);
    ~TransferSession();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // The next stage of the transfer ("Writing", "Verifying"), and the watch
    // the bus side reports its progress to and asks for a cancel.
    [[nodiscard]] TransferWatch stage(const QString& name);
    // True when the stage ended by a cancel; panel 0 then says where:
    // "Write cancelled at 0x1A00", with digits hex digits.
    bool cancelled(const TransferEnd& end, TransferKind kind, int digits);
    [[nodiscard]] bool wasCancelled() const { return cancelled_; }

    // How often the program is painted while a transfer runs.
    static constexpr qint64 kPaintEveryMs = 20;

private:
    void advance(int done, int total);
    void paint();

    DeviceWindow& window_;
    TransferSession*& current_;
    TransferSession* outer_;
    std::unique_ptr<TransferProgress> progress_;
    std::unique_ptr<QObject> door_;
    QElapsedTimer sincePaint_;
    bool cancelled_ = false;
};

}  // namespace tw

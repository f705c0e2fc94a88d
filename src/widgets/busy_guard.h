#pragma once
// Keeps a handler from running twice at once. A handler takes its guard at entry
// and returns at once when the guard is already held. Transactions run on the
// user-interface thread, so clicks made while one runs wait in the window system's
// queue; the guard swallows them before it lets go, so they are dropped rather
// than run afterwards.
namespace tw {

class BusyGuard {
public:
    explicit BusyGuard(bool& busy);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // False when the handler was already running: the caller returns.
    explicit operator bool() const { return owner_; }

    // Delivers the input events that are waiting and drops them.
    static void dropPendingInput();

private:
    bool& busy_;
    bool owner_;
};

}  // namespace tw

#pragma once
// The two bus lines and the trigger lines as the bit-bang master sees them,
// whatever port or wiring carries them. The bus lines are open drain: the master
// either pulls a line low or lets it go, and reads back what the line really does
// (a slave may hold it low).
namespace tw::parport {

enum class Line { Scl, Sda };

class BusLines {
public:
    virtual ~BusLines() = default;

    // Pulls the line low (true) or releases it to its pull-up (false).
    virtual void pullLow(Line line, bool low) = 0;
    // The line's level as the adapter reads it: true for high.
    [[nodiscard]] virtual bool isHigh(Line line) = 0;

    virtual void setTriggerOut(bool high) = 0;
    [[nodiscard]] virtual bool triggerInHigh() = 0;

    // True when an access to the port failed since the last clearFault(): the
    // levels read since then mean nothing.
    [[nodiscard]] virtual bool faulted() const = 0;
    virtual void clearFault() = 0;
};

}  // namespace tw::parport

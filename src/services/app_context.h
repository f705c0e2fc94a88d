#pragma once
// Everything a window reaches outside itself: the adapter, the status panels,
// modal questions and file dialogs, the bus delay, and the frame's window
// management. The program builds it with the real pieces, tests with fakes.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace tw {

class I2CAdapter;
class StatusModel;
class Prompter;
class BusDelay;

// What a child window asks of the frame.
class FrameServices {
public:
    virtual ~FrameServices() = default;
    // Closes every child from the last to the first; false when one refused.
    virtual bool closeAllChildren() = 0;
    virtual void exitApplication() = 0;
};

// Which adapter drives the bus (the simulated bus, a parallel-port adapter) and,
// for an adapter with a choice of wiring, which wiring. Kept in the user's settings.
class AdapterChoice {
public:
    virtual ~AdapterChoice() = default;
    struct Option {
        QString name;
        QString caption;
    };
    [[nodiscard]] virtual QList<Option> adapters() const = 0;
    [[nodiscard]] virtual QString currentAdapter() const = 0;
    virtual bool selectAdapter(const QString& name) = 0;
    // Empty when the adapter in use has no choice of wiring.
    [[nodiscard]] virtual QStringList wirings() const = 0;
    [[nodiscard]] virtual QString currentWiring() const = 0;
    virtual bool selectWiring(const QString& name) = 0;
};

// On the simulated bus: puts a chip model at an address when its window opens.
using ChipPlugIn = std::function<void(const QString& model, std::uint8_t address)>;

// The computer's date and time as a window reads it when it starts from "now".
using WallClock = std::function<QDateTime()>;

struct AppContext {
    I2CAdapter* adapter = nullptr;
    StatusModel* status = nullptr;
    Prompter* prompter = nullptr;
    BusDelay* delay = nullptr;
    FrameServices* frame = nullptr;  // set by the frame when it is created
    ChipPlugIn plugInChip;           // empty on real hardware
    AdapterChoice* adapterChoice = nullptr;
    WallClock currentTime = {};  // empty: the computer's own clock
};

// The date and time now, by the context's clock.
[[nodiscard]] inline QDateTime currentDateTime(const AppContext& context)
{
    return context.currentTime ? context.currentTime() : QDateTime::currentDateTime();
}

}  // namespace tw

#pragma once
// A window context built from fakes: a scripted adapter (optionally backed by the
// simulated bus), a status model, a scripted prompter and a recording delay.
// Settings go to a throw-away folder.
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "bus/scripted_adapter.h"
#include "bus/sim/simulated_adapter.h"
#include "recording_delay.h"
#include "scripted_prompter.h"
#include "services/app_context.h"
#include "services/status_model.h"

namespace tw::test {

// Points QSettings at a fresh folder for the test binary.
inline void isolateSettings()
{
    static QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

struct TestContext {
    std::unique_ptr<sim::SimulatedAdapter> simulated;  // set when built on the simulated bus
    ScriptedAdapter adapter;
    StatusModel status;
    ScriptedPrompter prompter;
    RecordingDelay delay;
    AppContext context;
    // What the windows take for the computer's date and time.
    QDateTime now{QDate(2008, 10, 4), QTime(15, 7, 9, 640)};

    // onSimulatedBus: the scripted adapter passes everything on to the default
    // simulated board, whose clock the recording delay moves forward.
    explicit TestContext(bool onSimulatedBus = false)
        : simulated(onSimulatedBus ? std::make_unique<sim::SimulatedAdapter>() : nullptr),
          adapter(simulated.get())
    {
        if (simulated) {
            auto now = std::make_shared<std::int64_t>(0);
            simulated->bus().setClock([now] { return *now; });
            delay.onDelay = [now](std::int32_t us) { *now += us; };
        }
        status.setAdapter(&adapter);
        status.setBeeper([this] { prompter.beep(); });
        context = AppContext{&adapter, &status, &prompter, &delay, nullptr, {}};
        context.currentTime = [this] { return now; };
        if (simulated)
            context.plugInChip = [this](const QString& model, std::uint8_t address) {
                (void)simulated->plugInForWindow(model.toStdString(), address);
            };
    }

    [[nodiscard]] QString panel0() const { return status.panel(StatusModel::StatusPanel); }
};

}  // namespace tw::test

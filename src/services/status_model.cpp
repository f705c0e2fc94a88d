#include "services/status_model.h"

#include "bus/i2c_adapter.h"
#include "services/status_table.h"

namespace tw {

StatusModel::StatusModel(QObject* parent) : QObject(parent) {}

void StatusModel::ErrorMessage(StatusCode code)
{
    // Only a stuck-line code needs to know whether an adapter is there at all.
    const bool asksAdapter = code == Status::SdaStuckLow || code == Status::SclStuckLow;
    const bool present = asksAdapter && adapter_ != nullptr && adapter_->AdapterPresent();
    if (auto text = statusText(code, ignoreAck_, present)) {
        // Why the port driver did not open, in the adapter's words ("parport0 held by lp").
        if ((code == Status::DriverFileNotFound || code == Status::DriverNotRunning) && adapter_ != nullptr)
            if (const std::string detail = adapter_->lastErrorDetail(); !detail.empty())
                text->text += QStringLiteral(": ") + QString::fromStdString(detail);
        setPanel(StatusPanel, panelMarkup(*text));
    }
    if (statusBeeps(code)) {
        ++beeps_;
        if (beep_)
            beep_();
    }
}

void StatusModel::ResetWarning()
{
    setPanel(StatusPanel, panelMarkup(QStringLiteral("clBlack"), QString()));
}

void StatusModel::showHint(const QString& hint)
{
    setPanel(HintPanel, panelMarkup(QStringLiteral("clBlack"), hint));
}

void StatusModel::setPanel(int panel, const QString& markup)
{
    auto& slot = panels_.at(static_cast<std::size_t>(panel));
    slot = markup;
    emit panelChanged(panel, markup);
}

}  // namespace tw

#pragma once
// The four status panels as stored markup, and the frame's status reporting:
// ErrorMessage turns a transaction's code into panel 0's text and the beep.
// Widget-free, so windows and tests can report without a frame.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "bus/status_code.h"

namespace tw {

class I2CAdapter;

class StatusModel : public QObject {
    Q_OBJECT
public:
    enum Panel { StatusPanel = 0, HintPanel = 1, FrequencyPanel = 2, PortPanel = 3 };

    explicit StatusModel(QObject* parent = nullptr);

    // The adapter asked about codes 8 and 128; may be null (then: not present).
    void setAdapter(I2CAdapter* adapter) { adapter_ = adapter; }
    void setBeeper(std::function<void()> beep) { beep_ = std::move(beep); }
    void setIgnoreAcknowledge(bool on) { ignoreAck_ = on; }
    [[nodiscard]] bool ignoreAcknowledge() const { return ignoreAck_; }

    // Called once per transaction with its code.
    void ErrorMessage(StatusCode code);
    // Empties panel 0.
    void ResetWarning();
    // Shows a hint text in panel 1.
    void showHint(const QString& hint);

    void setPanel(int panel, const QString& markup);
    [[nodiscard]] QString panel(int panel) const { return panels_.at(static_cast<std::size_t>(panel)); }
    [[nodiscard]] int beepCount() const { return beeps_; }

signals:
    void panelChanged(int panel, const QString& markup);

private:
    std::array<QString, 4> panels_;
    I2CAdapter* adapter_ = nullptr;
    std::function<void()> beep_;
    bool ignoreAck_ = false;
    int beeps_ = 0;
};

}  // namespace tw

#pragma once
// The LM75A temperature sensor and thermal watchdog: the temperature, the two
// watchdog limits stepped by arrows, the configuration from four combos, and a
// strip chart of the temperature sampled on a timer.
#include "widgets/device_window.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

class QComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tw {

class StripChart;
class ValueDisplay;

// An up/down arrow pair that holds no value of its own: each click is an event.
class ArrowPair : public QWidget {
    Q_OBJECT
public:
    ArrowPair(const QString& name, QWidget* parent = nullptr);
    [[nodiscard]] QToolButton* up() const { return up_; }
    [[nodiscard]] QToolButton* down() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};

class TfrmLM75A : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmLM75A(AppContext& context, QWidget* parent = nullptr);
    ~TfrmLM75A() override;

    [[nodiscard]] QString simulatedChip() const override { return QStringLiteral("LM75A"); }

    void btnReadTempClick() { (void)ReadTemp(); }
    void btnReadThystClick() { (void)ReadLimit(thyst_); }
    void btnReadTOSClick() { (void)ReadLimit(tos_); }
    void btnReadConfigClick() { (void)ReadConfig(); }
    void btnWriteThystClick() { (void)WriteLimit(thyst_); }
    void btnWriteTOSClick() { (void)WriteLimit(tos_); }
    void btnWriteConfigClick() { (void)WriteConfig(); }
    void btnReadAllClick();
    void btnWriteAllClick();
    void spnThystTempUpClick() { step(thyst_, +1); }
    void spnThystTempDownClick() { step(thyst_, -1); }
    void spnTOSTempUpClick() { step(tos_, +1); }
    void spnTOSTempDownClick() { step(tos_, -1); }
    void btnReadTemperatureClick();
    void spnSampleExit();
    // One request of the sampling clock: a temperature read and, when it
    // succeeds, a point of the chart.
    void ScopeNeedData();

    [[nodiscard]] std::uint8_t configValue() const { return config_; }
    [[nodiscard]] int thystCount() const { return thyst_.count; }
    [[nodiscard]] int tosCount() const { return tos_.count; }
    [[nodiscard]] StatusCode lastStatus() const { return lastStatus_; }
    [[nodiscard]] bool sampling() const { return sampler_->isActive(); }
    [[nodiscard]] int samplingInterval() const { return interval_; }
    [[nodiscard]] StripChart* chart() const { return scope_; }
    // Writes the chart's samples as CSV to a file the user chooses.
    void saveSamples();

private:
    struct Limit {
        std::uint8_t pointer;
        int count;
        ValueDisplay* hex = nullptr;
        ValueDisplay* text = nullptr;
    };

    QWidget* buildTemperature();
    QWidget* buildConfig();
    QWidget* buildHistory();
    QWidget* buildLimit(Limit& limit, const char* name);

    StatusCode ReadTemp();
    StatusCode ReadLimit(Limit& limit);
    StatusCode ReadConfig();
    StatusCode WriteLimit(const Limit& limit);
    StatusCode WriteConfig();
    void showLimit(const Limit& limit);
    void showConfig();
    void step(Limit& limit, int direction);
    void configChanged();
    void showSampling();
    StatusCode remember(StatusCode code) { return lastStatus_ = code; }

    // Reads and the two-byte writes: strict acknowledge test and the hourglass.
    std::unique_ptr<RegisterAccess> strict_;
    std::uint8_t config_ = 0;
    Limit thyst_{2, 150};
    Limit tos_{3, 160};
    StatusCode lastStatus_ = 0;
    int interval_ = 100;
    QTimer* sampler_;  // the chart's sampling clock, on the user-interface thread
    // The samples the schedule asked for since sampling (re)started.
    void restartSchedule();
    void samplerTick();
    QElapsedTimer schedule_;
    qint64 scheduled_ = 0;

    ValueDisplay* txtTempHex_ = nullptr;
    ValueDisplay* txtTemp_ = nullptr;
    ValueDisplay* txtConfig_ = nullptr;
    QComboBox* cmbShutdown_ = nullptr;
    QComboBox* cmbOSMode_ = nullptr;
    QComboBox* cmbPolarity_ = nullptr;
    QComboBox* cmbOSFault_ = nullptr;
    StripChart* scope_ = nullptr;
    QPushButton* btnReadTemperature_ = nullptr;
    QSpinBox* spnSample_ = nullptr;
    bool configShowing_ = false;
    bool readAllBusy_ = false;
    bool writeAllBusy_ = false;
    std::uint16_t tempRaw_ = 0;  // the last temperature read  // the combos are being set from a read
};

}  // namespace tw

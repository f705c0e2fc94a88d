#pragma once
// The PCF8583/PCF8593 clock window: the sixteen registers as hex fields, and
// controls for every part of them (flags, modes, clock and alarm times, two
// calendars, the weekdays of the weekday alarm) that only edit the fields. Read
// All and Write All move all sixteen registers in one transaction each; Cyclic
// Read repeats Read All on a zero-interval timer, one read per tick.
#include "widgets/device_window.h"

#include <QDate>
#include <array>
#include <memory>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace tw {

class AddressRadioGroup;
class HexField;

class TfrmPCF8593 : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmPCF8593(AppContext& context, QWidget* parent = nullptr);
    ~TfrmPCF8593() override;

    [[nodiscard]] QString simulatedChip() const override { return QStringLiteral("PCF8583"); }
    [[nodiscard]] std::uint8_t simulatedChipAddress() const override;
    [[nodiscard]] bool canClose() override;
    void mnuCloseClick() override;
    // The File menu's Exit, which refuses while Cyclic Read is on.
    void mnuExitClick();

    void btnReadRegAllClick();
    void btnWriteRegAllClick();
    void btnCyclicClick();
    // One tick of Cyclic Read: one Read All.
    void CyclicRead();
    void rdgAddressClick(int item);
    void chb12hourClick();
    void chb12HourAlarmClick();
    void chbWeekdaysClick();

    [[nodiscard]] bool cyclicReading() const { return cyclic_; }
    // The register a field holds as its text says; nothing while it holds no number.
    [[nodiscard]] std::optional<std::uint8_t> field(int reg) const;

private:
    // The controls of one time: the clock's or the alarm's.
    struct TimeControls {
        int firstRegister = 0;  // hundredths; seconds, minutes and hours follow
        QSpinBox* hours = nullptr;
        QSpinBox* minutes = nullptr;
        QSpinBox* seconds = nullptr;
        QSpinBox* hundredths = nullptr;
        QCheckBox* twelveHour = nullptr;
        QRadioButton* am = nullptr;
        QRadioButton* pm = nullptr;
        bool adjusting = false;
    };
    // One month calendar with the register pair and year label it edits.
    struct DateControls {
        int firstRegister = 0;  // year/date; weekday/month follows
        QCalendarWidget* calendar = nullptr;
        QLabel* year = nullptr;
        QDate shown;  // the date before the latest change
    };
    enum { Clock = 0, Alarm = 1 };

    // Layout (pcf8593_layout.cpp).
    void buildControls();
    QGroupBox* buildRegisters(const QString& name, const QString& caption, const QString& hint, int first);
    QGroupBox* buildFlags(const QString& name, const QString& caption, int reg);
    QGroupBox* buildTime(int which, const QString& name, const QString& caption, const QString& hint);
    QGroupBox* buildDate(int which, const QString& name, const QString& caption, const QString& hint);
    QWidget* buildButtons();
    QComboBox* buildList(int row, QWidget* parent);

    void startFromCurrentTime();
    // A control's part of a register; nothing while Read All shows what it read.
    void setBits(int reg, std::uint8_t mask, std::uint8_t bits);
    void setField(int reg, std::uint8_t value);
    void flagBoxClick(int row, bool checked);
    void listChange(int row, int index);
    void followAlarmEnable();
    void arrangeAlarmDate();
    void timeSpinChange(int reg, int value);
    void hourControlsChange(TimeControls& time);
    void calendarChange(DateControls& date);
    void calendarPageChange(DateControls& date, int year, int month);

    StatusCode ReadAll();
    // Shows sixteen registers as read: false when a time register held no BCD.
    bool showRegisters(const std::array<std::uint8_t, 16>& regs);
    void showHour(TimeControls& time, std::uint8_t byte);
    void stopCyclic();
    void setEditingEnabled(bool on);
    [[nodiscard]] std::uint8_t address() const;

    std::array<HexField*, 16> fields_{};
    std::array<QCheckBox*, 9> flagBoxes_{};
    std::array<QComboBox*, 3> lists_{};
    std::array<TimeControls, 2> times_{};
    std::array<DateControls, 2> dates_{};
    std::array<QGroupBox*, 8> groups_{};
    AddressRadioGroup* rdgAddress_ = nullptr;
    QListWidget* chbWeekdays_ = nullptr;
    QGroupBox* grbAlarmDate_ = nullptr;
    QPushButton* btnCyclic_ = nullptr;
    QTimer* cyclicTimer_ = nullptr;
    std::unique_ptr<RegisterAccess> access_;
    bool cyclic_ = false;
    bool showing_ = false;  // Read All is putting what it read into the controls
    bool reading_ = false;
    bool readBusy_ = false;
    bool writeBusy_ = false;
};

}  // namespace tw

#pragma once
// The one implementation behind the LED dimmer and blinker windows: a mode
// switch per LED, two channels of period and duty sliders with their texts,
// the register displays, and the writes and reads of the whole register set.
// A window is this class with its row of constants (led_table.h).
#include <array>
#include <memory>
#include <vector>

#include "devices/leds/led_table.h"
#include "widgets/device_window.h"

class QGroupBox;
class QLabel;
class QSlider;

namespace tw {

class FourWaySwitch;
class HexField;
class ValueDisplay;

class LedDriverWindow : public DeviceWindow {
    Q_OBJECT
public:
    LedDriverWindow(AppContext& context, const LedWindowRow& row, QWidget* parent = nullptr);
    ~LedDriverWindow() override;

    void FormCreate() override;
    [[nodiscard]] QString simulatedChip() const override;

    // A period or duty slider of channel 0 or 1 moved to a position.
    void trbPeriodChange(int channel, int position);
    void trbDCChange(int channel, int position);
    // LED n's switch moved to mode value m.
    void vswLEDChange(int led, int mode);
    void btnWriteClick();
    void btnReadInputClick();
    void btnReadClick();
    // One register written alone; a failure switches Auto Write off.
    StatusCode WriteByte(int registerNumber, std::uint8_t value);

    [[nodiscard]] std::uint8_t selectorImage(int index) const { return selectors_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const LedChip& chip() const { return chip_; }

private:
    struct Channel {
        QSlider* period = nullptr;
        QSlider* duty = nullptr;
        ValueDisplay* periodText = nullptr;
        ValueDisplay* frequencyText = nullptr;
        ValueDisplay* dutyText = nullptr;
    };
    struct LedControls {
        FourWaySwitch* modeSwitch = nullptr;
        std::array<QLabel*, 4> labels{};  // by mode value, where labels show the mode
        QLabel* text = nullptr;           // where a text shows it
    };

    // led_window_layout.cpp: the controls and where they go.
    void buildLayout();
    QGroupBox* buildLedGroup();
    QWidget* buildLed(int led, QWidget* parent);
    QGroupBox* buildChannel(int channel);
    QGroupBox* buildRegisters();
    QWidget* buildButtons();
    void makeAddressEditable();

    void showRegister(int number, std::uint8_t value);
    void showMode(int led);
    [[nodiscard]] std::uint8_t position(int registerNumber) const;
    // The window after Read All: every control follows the registers read, and
    // nothing is written.
    void refresh(const std::vector<std::uint8_t>& registers);

    const LedWindowRow& row_;
    const LedChip& chip_;
    LedRegisterMap map_;
    std::vector<std::uint8_t> selectors_;
    std::vector<HexField*> displays_;
    std::vector<LedControls> leds_;
    std::array<Channel, 2> channels_;
    std::unique_ptr<RegisterAccess> autoAccess_;
    bool writeBusy_ = false;
    bool inputBusy_ = false;
    bool readBusy_ = false;
};

}  // namespace tw

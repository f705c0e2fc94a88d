#pragma once
// The one implementation behind the quasi-bidirectional expander windows
// (PCF8574/PCF8574A, PCF8575): built from a QuasiTable. A write sends the
// panel's port bytes straight after the address, a read takes them straight
// after the read address; fields and boxes are kept in step, Auto Write writes
// a complete change and Auto Readback reads back after a write that succeeded.
#include "devices/pcf8574/quasi_table.h"
#include "widgets/device_window.h"

#include <memory>
#include <vector>

class QPushButton;

namespace tw {

class AddressRadioGroup;
class AutoWriteBox;
class BitColumn;
class DevicePanel;
class LedMatrixHex;
class RegisterBinding;

class QuasiPortWindow : public DeviceWindow {
    Q_OBJECT
public:
    QuasiPortWindow(AppContext& context, const QuasiTable& table, QWidget* parent = nullptr);
    ~QuasiPortWindow() override;

    [[nodiscard]] QList<SimulatedChipPlace> simulatedChips() const override;

    // The panel's Read and Write buttons (index into the table's panels).
    void btnReadClick(int panel);
    void btnWriteClick(int panel);
    [[nodiscard]] std::uint8_t panelAddress(int panel) const;

private:
    struct Port;
    struct Panel;

    QWidget* buildPanel(int index);
    QWidget* buildGroup(int index, const QuasiGroupRow& row, bool reading);
    void readPanel(Panel& panel);
    [[nodiscard]] bool& writeLock(Panel& panel);

    const QuasiTable& table_;
    std::vector<std::unique_ptr<Panel>> panels_;
    bool busy_ = false; // the window-wide write lock, where the window has one
};

} // namespace tw

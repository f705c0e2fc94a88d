#pragma once
// The one implementation behind the multiplexer and switch windows: built from
// a MuxTable, one panel per chip, each with its own address, control byte and
// Auto Write. A channel choice writes the control register at once under Auto
// Write; Read shows the register with its interrupt flags and moves the channel
// controls without writing.
#include "devices/pca9544/mux_table.h"
#include "widgets/device_window.h"

#include <memory>
#include <vector>

namespace tw {

class DevicePanel;

class MuxWindow : public DeviceWindow {
    Q_OBJECT
public:
    MuxWindow(AppContext& context, const MuxTable& table, QWidget* parent = nullptr);
    ~MuxWindow() override;

    // The menu item chooses which panel's chip answers where panels share an
    // address on the simulated bus; the window itself stays as it is.
    void applyLaunchVariant(const QString& menuItem) override { launchItem_ = menuItem; }
    [[nodiscard]] QList<SimulatedChipPlace> simulatedChips() const override;

    // The panel's Read and Write buttons, and a click on one of its channels
    // (a radio item of a multiplexer, a box of a switch: bit, now set).
    void btnReadClick(int panel);
    void btnWriteClick(int panel);
    void channelSelectClick(int panel, int item);
    void channelBoxClick(int panel, int bit, bool set);
    [[nodiscard]] std::uint8_t panelAddress(int panel) const;
    [[nodiscard]] std::uint8_t controlByte(int panel) const;

private:
    struct Panel;

    QWidget* buildPanel(int index);
    QWidget* buildChannels(Panel& panel, int index);
    void show(Panel& panel, std::uint8_t control);
    void autoWrite(Panel& panel, int index);
    [[nodiscard]] const MuxChipRow& chipOf(const Panel& panel) const;

    const MuxTable& table_;
    std::vector<std::unique_ptr<Panel>> panels_;
    QString launchItem_;
};

} // namespace tw

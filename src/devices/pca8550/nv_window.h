#pragma once
// The one implementation behind the non-volatile register window, built from
// an NvTable. Data panels write their byte straight after the address and read
// it straight after the read address; pointer panels write and read EEPROM
// bytes behind a register pointer, read MUX_IN through pointer 0xFF and send
// the command byte that chooses MUX_OUT. Reads count only an answer of exactly
// 0x80 as a refusal and a failed pointer read shows FF; writes are plain.
#include "devices/pca8550/nv_table.h"
#include "widgets/device_window.h"

#include <memory>
#include <vector>

namespace tw {

class DevicePanel;

class NvRegisterWindow : public DeviceWindow {
    Q_OBJECT
public:
    NvRegisterWindow(AppContext& context, const NvTable& table, QWidget* parent = nullptr);
    ~NvRegisterWindow() override;

    // The menu item chooses which panel's chip answers where panels share an
    // address on the simulated bus; the window shows all four either way.
    void applyLaunchVariant(const QString& menuItem) override { launchItem_ = menuItem; }
    [[nodiscard]] QList<SimulatedChipPlace> simulatedChips() const override;

    // Data panels (their order in the table).
    void dataBoxClick(int panel, std::uint8_t tag, bool checked);
    void btnPCA8550WriteClick(int panel);
    void btn8550ReadClick(int panel);
    [[nodiscard]] std::uint8_t dataByte(int panel) const;

    // Pointer panels (their order in the table); n is the EEPROM byte.
    void writeEepromClick(int panel, int n);
    void readEepromClick(int panel, int n);
    void writeAllClick(int panel);
    void readAllClick(int panel);
    void readMuxClick(int panel);
    void writeCommandClick(int panel);

private:
    struct DataPanel;
    struct PointerPanel;

    QWidget* buildDataColumn();
    QWidget* buildDataPanel(int index, QWidget* parent);
    QWidget* buildPointerPanel(int index);
    QWidget* buildAddress(const char* combo, int tag, DevicePanel* host);
    void showData(DataPanel& panel, std::uint8_t value);

    const NvTable& table_;
    std::vector<std::unique_ptr<DataPanel>> data_;
    std::vector<std::unique_ptr<PointerPanel>> pointer_;
    QString launchItem_;
};

} // namespace tw

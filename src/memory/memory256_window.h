#pragma once
// The 256-byte memory windows (the PCF8570 RAM, the EEPROM of the PCA9500/PCA9501)
// share this: a 16 × 16 hex grid of the image, the word address of the selected
// cell, Read Byte, Read All (each byte into its cell as it arrives), Write Byte,
// Fill from a preset, Tab tidying, and the transfer buttons made inert around
// every transfer. Write All and the files are each window's own.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <vector>

#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"
#include "memory/transfer_session.h"
#include "widgets/device_window.h"

namespace tw {

class MemoryGrid;

struct Memory256Texts {
    const char* gridHint;
    const char* wordGroup;  // "Word Address"
    const char* wordHint;
    const char* writeOneHint;
    const char* fillName;   // "btnFill" or "btnSet"
    const char* fillHint;
    const char* presetGroup;
    const char* readAllHandler;
};

class Memory256Window : public DeviceWindow {
    Q_OBJECT
public:
    Memory256Window(AppContext& context, const Memory256Texts& texts, QWidget* parent = nullptr);
    ~Memory256Window() override;

    void btnReadOneClick();
    void btnReadAllClick();
    void btnWriteOneClick();
    virtual void btnWriteAllClick() = 0;
    void btnSetClick();
    // The transfer buttons ignore their clicks (they look as they did) / take them again.
    void Disable() { inert_ = true; }
    void Enable() { inert_ = false; }

    [[nodiscard]] MemoryCells& cells() { return cells_; }
    [[nodiscard]] MemoryGrid* grid() const { return grid_; }
    [[nodiscard]] int selectedAddress() const { return selected_; }
    void selectAddress(int address);
    // "12h     18d"
    [[nodiscard]] static QString wordAddressText(int address);

protected:
    // The slave address of the memory (bit 0 clear).
    [[nodiscard]] virtual std::uint8_t memoryAddress() const = 0;
    // Builds the shared controls; the window places them.
    QWidget* memoryGroup();     // the grid
    QWidget* wordGroup();       // lblWord
    QWidget* transferButtons(); // the four transfer buttons and Fill
    QWidget* presetGroup();     // edtPreset
    [[nodiscard]] EepromTarget target() const { return {memoryAddress(), 256, 1, 1}; }
    [[nodiscard]] EepromTransfers transfers() const;
    // Runs a transfer with the buttons inert (and the hourglass where the window
    // wants it) and reports its code; false when a transfer was already running.
    // A long one (a whole-memory read or write) runs in a session with the
    // progress panel; when it was cancelled, the session has said so instead.
    bool transfer(const std::function<StatusCode()>& run, bool withProgress = false);
    // The running long transfer's next stage; nothing to watch outside one.
    [[nodiscard]] TransferWatch stage(const QString& name);
    // True when the stage ended by a cancel, which panel 0 then shows.
    bool cancelled(const TransferEnd& end, TransferKind kind);
    void setHourglass(bool on) { hourglass_ = on; }
    // The selected cell as a byte, or the conversion error box.
    [[nodiscard]] std::optional<std::uint8_t> cellValue(int address);
    QLineEdit* edtPreset_ = nullptr;
    TransferSession* session_ = nullptr;

private:
    const Memory256Texts& texts_;
    MemoryCells cells_;
    MemoryGrid* grid_ = nullptr;
    QLabel* lblWord_ = nullptr;
    int selected_ = 0;
    bool inert_ = false;
    bool hourglass_ = false;
};

}  // namespace tw

#pragma once
// TfrmSmallEE: the EEPROM programmer for the six sizes with a one-byte word
// address (16 bytes to 2 KB). Read Byte and Read All fill the grid, Write Byte
// and Write All (page by page, block bits in the slave address, a fixed
// write-cycle wait) send it, Verify compares the device with it; the grid, the
// range edits and the files it shares with the large window. The menu item
// that opens it sets the size (applyLaunchVariant) before the window is shown.
#include "memory/eeprom_programmer.h"

class QMenu;

namespace tw {

class TfrmSmallEE : public EepromProgrammer {
    Q_OBJECT
public:
    explicit TfrmSmallEE(AppContext& context, QWidget* parent = nullptr);
    ~TfrmSmallEE() override;

    // The write-cycle wait belongs to the program run, not to a window: every
    // Write All of a small EEPROM window sets it, and the verify of any of them
    // waits it. It is 50 ms until the first Write All.
    [[nodiscard]] static std::int32_t writeCycleMicros();
    static void resetWriteCycle();

    void btnReadOneClick() override;
    void btnReadClick() override;
    void btnWriteOneClick() override;
    void btnWriteClick() override;
    void btnVerifyClick() override;
    void mnuSaveAsClick() { saveAs(); }

    // The four transfer buttons inert (they stay as they look) and usable again.
    void Disable() override { inert_ = true; }
    void Enable() override;
    [[nodiscard]] StatusCode Verify() override;

    bool OpenMemFile(const QString& path) override;
    bool MemFileSave(const QString& path) override;

private:
    void buildMenus();

    QMenu* editMenu_ = nullptr;
    bool inert_ = false;
    bool verifying_ = false;
};

}  // namespace tw

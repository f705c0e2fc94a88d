#pragma once
// TfrmSmallEE: the EEPROM programmer for the six sizes with a one-byte word
// address (16 bytes to 2 KB). Its grid is the memory image: Read Byte and Read
// All fill it, Write Byte and Write All (page by page, block bits in the slave
// address, a fixed write-cycle wait) send it, Verify compares the device with
// it, Fill, Copy Block and the checkerboards edit it, and the File menu loads
// and saves it as .mem, Intel HEX or .bin. The menu item that opens it sets the
// size (applyLaunchVariant) before the window is shown.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"
#include "widgets/device_window.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tw {

struct EepromSize;
class EepromSetupPanel;
class MemoryGrid;

class TfrmSmallEE : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmSmallEE(AppContext& context, QWidget* parent = nullptr);
    ~TfrmSmallEE() override;

    // "mnu16Byte" .. "mnu16K": sets the window up for that size.
    void applyLaunchVariant(const QString& menuItem) override;
    void configure(const EepromSize& size);

    // The write-cycle wait belongs to the program run, not to a window: every
    // Write All of a small EEPROM window sets it, and the verify of any of them
    // waits it. It is 50 ms until the first Write All.
    [[nodiscard]] static std::int32_t writeCycleMicros();
    static void resetWriteCycle();

    // Buttons and menu items.
    void btnReadOneClick();
    void btnReadClick();
    void btnWriteOneClick();
    void btnWriteClick();
    void btnVerifyClick();
    void btnFillClick();
    void btnCopyClick();
    void mnuCheckerboardClick() { cells_->checkerboard(false); }
    void mnuInvCheckerboardClick() { cells_->checkerboard(true); }
    void mnuOpenClick();
    void mnuSaveAsClick();

    // Transfer buttons inert (they stay as they look) and usable again.
    void Disable() { inert_ = true; }
    void Enable();
    // Reads the device and compares it with the grid: 0, 153 or a bus code.
    [[nodiscard]] StatusCode Verify();

    // Readers and writers of the File menu; each true when it did its work.
    bool OpenMemFile(const QString& path);
    bool OpenHexFile(const QString& path);
    bool OpenBinFile(const QString& path);
    bool MemFileSave(const QString& path);
    bool HexFileSave(const QString& path);
    bool BinFileSave(const QString& path);

    [[nodiscard]] MemoryCells& cells() const { return *cells_; }
    [[nodiscard]] MemoryGrid* grid() const { return grid_; }
    [[nodiscard]] EepromSetupPanel* settings() const { return settings_; }
    [[nodiscard]] const EepromSize& size() const { return *size_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void attachCopyRangeKeeping();
    void byteAddressChanged(int address);

    // The device as the settings panel describes it right now.
    [[nodiscard]] EepromTarget target() const;
    [[nodiscard]] int byteAddress() const;
    [[nodiscard]] int maxAddress() const;
    void report(StatusCode code);
    void showProgress(const QString& text);
    void warn(const QString& text);

    // A whole file, or the error box (failure: its text; empty: the system's reason).
    [[nodiscard]] std::optional<QByteArray> readFile(const QString& path, const QString& failure = {});
    // Replaces the file once everything is written; the error box when it fails.
    bool writeFile(const QString& path, const QByteArray& contents);
    // Every hex cell as a byte, or the conversion error box for the first that is not.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> gridBytes();

    // Range edits.
    void edtPresetExit();
    void copyEditChanged(QLineEdit* edit);
    void updateEndTarget();
    void edtStartExit();
    void edtEndingExit();
    void edtTargetExit();
    [[nodiscard]] std::optional<int> editValue(QLineEdit* edit);

    const EepromSize* size_;
    MemoryCells* cells_ = nullptr;
    MemoryGrid* grid_ = nullptr;
    EepromSetupPanel* settings_ = nullptr;
    QLabel* lblWordAddress1_ = nullptr;
    QLabel* lblWordAddress_ = nullptr;
    QPushButton* btnReadOne_ = nullptr;
    QPushButton* btnRead_ = nullptr;
    QPushButton* btnWriteOne_ = nullptr;
    QPushButton* btnWrite_ = nullptr;
    QPushButton* btnVerify_ = nullptr;
    QWidget* gridHolder_ = nullptr;
    QMenu* editMenu_ = nullptr;
    bool inert_ = false;
    bool verifying_ = false;
    bool copyRangeAttached_ = false;

    // What the File menu's dialogs remember between uses.
    QString openFileType_;
    QString saveFileType_;
    QString savePath_;
    QString lastFolder_;
};

}  // namespace tw

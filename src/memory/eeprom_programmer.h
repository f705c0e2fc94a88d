#pragma once
// What the two EEPROM programmer windows share: the grid over the memory image
// with its Byte Address, the transfer buttons, the "Device Setup" panel with
// Fill, Copy Block and the keeping of the copy range, the checkerboards, Open
// and Save As with the Intel HEX and binary images, and the verify read. The
// small window (one-byte word addresses) and the large one (two bytes) add
// their own bus transfers and their own .mem layout.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "memory/eeprom_geometry.h"
#include "memory/eeprom_setup_panel.h"
#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"
#include "memory/transfer_session.h"
#include "widgets/device_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class MemoryGrid;

class EepromProgrammer : public DeviceWindow {
    Q_OBJECT
public:
    // What tells the two windows apart besides the size table.
    struct Kind {
        EepromWindow window;
        const char* defaultMenuItem;  // the size a window has before its menu item sets one
        RangeEditNames rangeEdits;
        TabTidy tab;
        const char* progressColour;  // of "  Writing" and the other progress texts
        bool tidyFillValue;  // leaving the fill value completes it to two digits
    };

    ~EepromProgrammer() override;

    // The EEPROM menu item that opened the window ("mnu2K", "mnu64Kx8") sets it up
    // for that size, when the size belongs to this kind of window.
    void applyLaunchVariant(const QString& menuItem) override;
    void configure(const EepromSize& size);

    // The transfer buttons: each window has its own bus side.
    virtual void btnReadOneClick() = 0;
    virtual void btnReadClick() = 0;
    virtual void btnWriteOneClick() = 0;
    virtual void btnWriteClick() = 0;
    virtual void btnVerifyClick() = 0;
    // Grid edits, no bus traffic.
    void btnFillClick();
    void btnCopyClick();
    void mnuCheckerboardClick() { cells_->checkerboard(false); }
    void mnuInvCheckerboardClick() { cells_->checkerboard(true); }
    void mnuOpenClick();

    // The transfer buttons inert while a transfer runs, and usable again.
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    // Reads the device and compares it with the grid: 0, 153 or a bus code.
    // Inside a transfer's session (Write All, the Verify button) it shows its
    // progress and may be cancelled; the session then says where.
    [[nodiscard]] virtual StatusCode Verify() = 0;

    // Readers and writers of the File menu; each true when it did its work.
    virtual bool OpenMemFile(const QString& path) = 0;
    bool OpenHexFile(const QString& path);
    bool OpenBinFile(const QString& path);
    virtual bool MemFileSave(const QString& path) = 0;
    bool HexFileSave(const QString& path);
    bool BinFileSave(const QString& path);

    [[nodiscard]] MemoryCells& cells() const { return *cells_; }
    [[nodiscard]] MemoryGrid* grid() const { return grid_; }
    [[nodiscard]] EepromSetupPanel* settings() const { return settings_; }
    [[nodiscard]] QList<std::uint8_t> offeredAddresses() const override;
    bool goToAddress(std::uint8_t address) override;
    [[nodiscard]] const EepromSize& size() const { return *size_; }
    // On the simulated bus the window brings the part of its size at its address.
    [[nodiscard]] QString simulatedChip() const override;
    [[nodiscard]] std::uint8_t simulatedChipAddress() const override;

protected:
    EepromProgrammer(AppContext& context, const Kind& kind, QWidget* parent);

    // Hourglass and inert transfer buttons for a transfer's length. The code is
    // reported before this ends; then the buttons come back, then the cursor.
    class TransferRun {
    public:
        explicit TransferRun(EepromProgrammer& window);
        ~TransferRun();
        TransferRun(const TransferRun&) = delete;
        TransferRun& operator=(const TransferRun&) = delete;

    private:
        EepromProgrammer& window_;
    };

    // File ▸ Save As: the dialog, then the writer of the file type chosen in it.
    void saveAs();
    // "Open" and "Save As..." (named saveAsName) at the top of the File menu.
    void addOpenAndSaveAs(const char* saveAsName);

    // The device as the settings panel describes it right now.
    [[nodiscard]] EepromTarget target() const;
    [[nodiscard]] int byteAddress() const;
    [[nodiscard]] int maxAddress() const;
    [[nodiscard]] EepromTransfers transfers() const;
    void report(StatusCode code);
    void showProgress(const QString& text);
    void warn(const QString& text);
    // Read Byte and Write Byte at the Byte Address, the same in both windows;
    // each reports its code. Write Byte converts its cell before the START.
    void readByteAtByteAddress();
    void writeByteAtByteAddress();
    // The end of a Write All: where it was cancelled, the code of the page
    // that failed, or else the verify's (64 when the device matches the grid).
    void finishWriteAll(TransferSession& session, const TransferEnd& written);
    // One sequential read of the whole device compared with the grid, text by
    // text, the hex grid closed to editing meanwhile. settleMicros: a wait first,
    // for a write cycle that may still run.
    [[nodiscard]] StatusCode verifyDevice(std::optional<std::int32_t> settleMicros);

    // A whole file, or the error box (failure: its text; empty: the system's reason).
    [[nodiscard]] std::optional<QByteArray> readFile(const QString& path, const QString& failure = {});
    // Replaces the file once everything is written; the error box when it fails.
    bool writeFile(const QString& path, const QByteArray& contents);
    // Every hex cell as a byte, or the conversion error box for the first that is not.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> gridBytes();
    // "Invalid Hex File" and the like: centred, bold, red in panel 0.
    void showInvalidFile(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

    [[nodiscard]] int addressDigits() const { return size_->byteAddressDigits; }

    // The long transfer running now, if any: the verify of a Write All joins it.
    TransferSession* session_ = nullptr;
    QPushButton* btnReadOne_ = nullptr;
    QPushButton* btnRead_ = nullptr;
    QPushButton* btnWriteOne_ = nullptr;
    QPushButton* btnWrite_ = nullptr;
    QPushButton* btnVerify_ = nullptr;

private:
    void buildLayout();
    void byteAddressChanged(int address);

    // Range edits.
    [[nodiscard]] std::optional<int> editValue(QLineEdit* edit);
    void fillValueExit();
    void attachCopyRangeKeeping();
    void copyEditChanged(QLineEdit* edit);
    void updateEndTarget();
    void edtStartExit();
    void edtEndingExit();
    void edtTargetExit();

    Kind kind_;
    const EepromSize* size_ = nullptr;
    MemoryCells* cells_ = nullptr;
    MemoryGrid* grid_ = nullptr;
    EepromSetupPanel* settings_ = nullptr;
    QLabel* lblWordAddress1_ = nullptr;
    QLabel* lblWordAddress_ = nullptr;
    QWidget* gridHolder_ = nullptr;
    bool copyRangeAttached_ = false;

    // What the File menu's dialogs remember between uses.
    QString openFileType_;
    QString saveFileType_;
    QString savePath_;
    QString lastFolder_;
};

}  // namespace tw

#pragma once
// TfrmPTN3500: the PCA9500/PCA9501, an 8-bit quasi-bidirectional port (LEDs, a
// value field, Write I/O, Read I/O, Auto Write) and a 256-byte EEPROM with
// 4-byte pages (the shared 256-byte memory grid, Write All page by page with a
// verify, files, and a "Save Data?" question for unsaved changes).
#include <QCheckBox>
#include <QSpinBox>

#include "memory/memory256_window.h"

namespace tw {

class BitColumn;
class HexField;
class RegisterBinding;

class TfrmPTN3500 : public Memory256Window {
    Q_OBJECT
public:
    explicit TfrmPTN3500(AppContext& context);

    void FormCreate() override;
    QString simulatedChip() const override { return QStringLiteral("PCA9500"); }
    std::uint8_t simulatedChipAddress() const override { return portAddress_; }
    bool canClose() override;
    void mnuCloseClick() override;

    void btnIOWriteClick();
    void btnIOReadClick();
    void btnWriteAllClick() override;
    [[nodiscard]] StatusCode Verify();
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuSaveAsClick();

    [[nodiscard]] std::uint8_t portAddress() const { return portAddress_; }
    [[nodiscard]] std::uint8_t eepromAddress() const { return eepromAddress_; }
    [[nodiscard]] std::int32_t writeCycleMicros() const { return spnCycleTime_->value() * 1000; }
    [[nodiscard]] bool dataModified() const { return modified_; }

protected:
    std::uint8_t memoryAddress() const override { return eepromAddress_; }
    bool keyDown(QWidget* target, QKeyEvent* event) override;

private:
    QWidget* buildPort();
    QWidget* buildSettings();
    void addressChanged(QLineEdit* field, bool eeprom);
    void cycleTimeChanged(int value);
    bool OpenMemFile(const QString& path);
    bool OpenHexFile(const QString& path);
    bool MemFileSave(const QString& path);
    // Save, or Save As when no file is known yet; false when nothing was written.
    bool save(bool askForName);

    HexField* edtIO_ = nullptr;
    BitColumn* leds_ = nullptr;
    RegisterBinding* port_ = nullptr;
    QLineEdit* edtIOAddress_ = nullptr;
    QLineEdit* edtAddress_ = nullptr;
    QSpinBox* spnCycleTime_ = nullptr;
    QCheckBox* chbAuto_ = nullptr;
    std::uint8_t portAddress_ = 0x30;
    std::uint8_t eepromAddress_ = 0xB0;
    bool modified_ = false;
    bool ioBusy_ = false;
    bool ioReading_ = false;
    bool askOnClose_ = true;
    bool savedOnce_ = false;
    QString savePath_;
};

}  // namespace tw

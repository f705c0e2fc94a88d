#pragma once
// TfrmLongI2C, the User Definable Device: a register map the user describes
// (Define New Device, a .def file), shown as a 16-column grid, written and read
// over the bus one register or all at once, printed, exported as text, and
// edited through slider, spin and bit editors bound to single registers.
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "bus/transaction.h"
#include "formats/definition_file.h"
#include "services/recent_files.h"
#include "userdevice/device_definition.h"
#include "widgets/device_window.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace tw {

class DefinitionGridModel;
class DefinitionGridView;
class HexCellDelegate;
class RegisterEditor;
class TfrmDefine;
class TfrmEditCell;

class TfrmLongI2C : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmLongI2C(AppContext& context);
    ~TfrmLongI2C() override;

    // The 24C02 of the default board answers the window's first address, and a
    // PCF8570 RAM sits at 0xAE, the address Define New Device proposes.
    [[nodiscard]] QList<SimulatedChipPlace> simulatedChips() const override;
    [[nodiscard]] bool canClose() override;

    // The print dialog: a printer to print on, or nothing when cancelled. Tests
    // hand back a PDF printer instead.
    std::function<std::unique_ptr<QPrinter>(QWidget* parent)> choosePrinter;

    // Controls.
    void edtAddressChange();
    void edtAddressExit();
    void btnWriteOneClick();
    void btnReadOneClick();
    void btnWriteClick();
    void btnReadClick();
    void CreatefrmSliderClick();
    void frmSpinClick();
    void mnuBitWiseClick();
    void stgMemoryClick();

    // Menus.
    void mnuDefineClick();
    void mnuLoadClick();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void mnuSaveASCIIClick();
    void mnuPrintClick();
    void mru1Click(int entry);
    void mnuEditCurrentDeviceClick();
    void mnuEditCurrentCellClick();
    void ResetGridClick();

    // What the dialogs and editors work on.
    [[nodiscard]] DeviceDefinition& definition() { return definition_; }
    [[nodiscard]] int currentRegister() const { return current_; }
    // Makes r the grid's current cell, as a click on it would.
    void selectRegister(int r);
    [[nodiscard]] bool modified() const { return modified_; }
    void setModified() { modified_ = true; }
    [[nodiscard]] const QString& currentFile() const { return currentFile_; }
    [[nodiscard]] const RecentFiles& recentFiles() const { return recent_; }
    [[nodiscard]] QLineEdit* addressField() const { return edtAddress_; }
    // The address of the definition: the field's value with bit 0 clear.
    [[nodiscard]] std::uint8_t deviceAddress() const { return address_; }
    // Puts a text into the address field, as a file or the definition dialog does.
    void setAddressText(const QString& text);
    // "Register 0x12: description" for a defined current register.
    void refreshRegisterLabel();
    // The File and Edit menus while a definition dialog is open.
    void setFileAndEditMenusEnabled(bool on);
    // The definition dialog's OK: Define New Device leaves no file for Save.
    void forgetCurrentFile() { currentFile_.clear(); }
    void showDeviceName();
    // Panel 0's red status text of this window, with a beep.
    void warn(const QString& text);
    // One write of a value editor: START, A, r, v, STOP at the address field's
    // address, reported; false when it failed or the field holds no address.
    bool editorWrite(int r, std::uint8_t value);
    [[nodiscard]] QList<RegisterEditor*> editors() const;
    void closeEditors();

protected:
    bool keyDown(QWidget* target, QKeyEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showRecentFiles();
    // Two hex digits in the address field: the address, made even; else the
    // " Invalid address" text and nothing.
    [[nodiscard]] bool CheckAddress();
    // Every defined register's cell as a byte, checked before any bus traffic.
    // "XX" cells are nothing in the list (skipXX) or refuse the run.
    [[nodiscard]] std::optional<std::vector<std::optional<std::uint8_t>>> cellBytes(bool skipXX);
    void report(StatusCode code);
    [[nodiscard]] TxOptions strict() const { return TxOptions{true}; }

    // Files. Each is true when it went through.
    bool save();
    bool saveAs();
    [[nodiscard]] bool saveChangesFirst();
    [[nodiscard]] bool saveInto(const QString& path, DefinitionWrite how);
    [[nodiscard]] bool openFile(const QString& path, CellPaint definedPaint);
    void enterRecent(const QString& path);
    void printLines(QPrinter& printer, const QStringList& lines);
    [[nodiscard]] QString addressText() const;
    void createEditor(int kind);

    DeviceDefinition definition_;
    DefinitionGridModel* model_ = nullptr;
    DefinitionGridView* stgMemory_ = nullptr;
    HexCellDelegate* delegate_ = nullptr;
    QLineEdit* edtAddress_ = nullptr;
    QLabel* lblDevice_ = nullptr;
    QLabel* lblRegister_ = nullptr;
    QCheckBox* chbOneAtATime_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QAction* mruDiv_ = nullptr;
    QList<QAction*> mru_;
    QPointer<TfrmDefine> define_;
    QPointer<TfrmEditCell> editCell_;

    std::uint8_t address_ = 0xA0;
    int current_ = 0;
    bool modified_ = false;
    bool readOneBusy_ = false;
    QString currentFile_;
    QString saveAsProposal_;
    RecentFiles recent_;
};

}  // namespace tw

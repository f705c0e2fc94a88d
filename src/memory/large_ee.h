#pragma once
// TfrmEEPROM: the EEPROM programmer for the five sizes with a two-byte word
// address (4 KB to 64 KB). Read All fills the grid as the bytes arrive and keeps
// what it got when the read fails; Write All sends the whole device page by page
// with maroon progress dots; Verify reads the whole device from word address
// 0x0000 and compares it with the grid. The Edit menu has Go To Byte and the
// checkerboards. The grid, the range edits and the files it shares with the
// small window.
#include <QPointer>

#include "memory/eeprom_programmer.h"

class QMenu;

namespace tw {

class TfrmGoTo;

class TfrmEEPROM : public EepromProgrammer {
    Q_OBJECT
public:
    explicit TfrmEEPROM(AppContext& context, QWidget* parent = nullptr);
    ~TfrmEEPROM() override;

    void btnReadOneClick() override;
    void btnReadClick() override;
    void btnWriteOneClick() override;
    void btnWriteClick() override;
    void btnVerifyClick() override;
    void mnuEESaveAsClick() { saveAs(); }
    // Edit ▸ Go To Byte ...: the Go To dialog, not modal, for this window's grid.
    void mnuGotoClick();

    // Read All and Write All inert and the hex grid closed to editing while a
    // transfer runs; Read Byte and Write Byte stay usable.
    void Disable() override;
    void Enable() override;
    [[nodiscard]] StatusCode Verify() override;

    bool OpenMemFile(const QString& path) override;
    bool MemFileSave(const QString& path) override;

    [[nodiscard]] QMenu* editMenu() const { return editMenu_; }

private:
    void buildMenus();

    QMenu* editMenu_ = nullptr;
    bool inert_ = false;
    // Each button's own guard against running again inside itself.
    bool readingOne_ = false;
    bool writingOne_ = false;
    bool verifying_ = false;
};

}  // namespace tw

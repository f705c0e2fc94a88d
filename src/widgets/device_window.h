#pragma once
// The frame every chip and tool window stands on: its own File menu (Close,
// Close All, Exit) that replaces the frame's while it is active, activation
// (maximised, panel 0 cleared), the window-wide hex key filter, the register
// access at the window's address, and destruction that leaves panel 0 empty.
// How to write a chip window with it: see src/widgets/README.md.
#include <QPointer>
#include <QList>
#include <QKeySequence>
#include <QWidget>
#include <memory>

#include "bus/register_access.h"
#include "services/app_context.h"

class QAction;
class QKeyEvent;
class QMdiSubWindow;
class QMenu;

namespace tw {

class AddressCombo;
class AutoWriteBox;

// A control's hint: shown as its tool tip and in status panel 1 while the mouse
// is over it.
void setHint(QWidget* widget, const QString& hint);

// The usual key of a File menu item by its name (mnuOpen, mnuSave, mnuSaveAs,
// mnuEESaveAs, mnuPrint, mnuClose); none for the others.
[[nodiscard]] QKeySequence standardShortcut(const QString& fileMenuItem);

class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    explicit DeviceWindow(AppContext& context, QWidget* parent = nullptr);
    ~DeviceWindow() override;

    [[nodiscard]] AppContext& context() const { return context_; }
    // The frame's child window this window stands in, if it stands in one.
    [[nodiscard]] QMdiSubWindow* subWindow() const;
    // The window a child of the frame shows, if it shows one.
    [[nodiscard]] static DeviceWindow* of(const QMdiSubWindow* sub);
    // "&File" with Close, Close All and E&xit.
    [[nodiscard]] QMenu* fileMenu() const { return fileMenu_; }
    // The window's menus besides File ("&Edit"): the frame shows them after the
    // File menu while the window is active.
    [[nodiscard]] const QList<QMenu*>& windowMenus() const { return windowMenus_; }

    // Run by the frame once the window is up: selects the first address item.
    virtual void FormCreate();
    // Run by the frame each time the window becomes the active child.
    virtual void FormActivate();
    // The Device menu item that opened or raised the window ("mnuPCA9538"), for
    // windows that serve several chips.
    virtual void applyLaunchVariant(const QString& menuItem) { Q_UNUSED(menuItem); }
    // The chip model the simulated bus should have at this window's address.
    [[nodiscard]] virtual QString simulatedChip() const { return {}; }
    // Where that chip sits: the window's slave address unless the window says otherwise.
    [[nodiscard]] virtual std::uint8_t simulatedChipAddress() const { return slaveAddress(); }
    // Every chip the window needs on the simulated bus, asked after the launch
    // variant is applied; by default the one chip above. A window of several
    // chips lists them all, the one its menu item names last.
    struct SimulatedChipPlace {
        QString model;
        std::uint8_t address;
    };
    [[nodiscard]] virtual QList<SimulatedChipPlace> simulatedChips() const;
    // The slave addresses (write form) the window offers, and choosing one of
    // them, for the bus scan's "which window for this address"; by default the
    // address list's items.
    [[nodiscard]] virtual QList<std::uint8_t> offeredAddresses() const;
    virtual bool goToAddress(std::uint8_t address);
    // Asked before the window closes; a window in the middle of a run says no.
    // It may stop the run and close itself afterwards: it then calls
    // setClosePending(), and the frame waits for it where it closes everything.
    [[nodiscard]] virtual bool canClose() { return true; }
    [[nodiscard]] bool closePending() const { return closePending_; }

    // The window-wide hex key filter: Backspace, Tab, Return and hex digits pass.
    void setKeyFilterEnabled(bool on) { keyFilter_ = on; }
    // A control (and its children) that takes every key: a character grid.
    void exemptFromKeyFilter(QWidget* widget) { exempt_.append(widget); }
    [[nodiscard]] static bool keyPassesHexFilter(int key, const QString& text, Qt::KeyboardModifiers modifiers);

    // Closes the window the way its Close item and the frame's Close All do (not
    // its close box); false when it refused.
    bool closeWindow();

    // File menu actions. A window whose File ▸ Close differs from its other ways
    // of closing (it asks nothing, say) overrides mnuCloseClick.
    virtual void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

    [[nodiscard]] std::uint8_t slaveAddress() const;
    [[nodiscard]] AddressCombo* addressCombo() const { return cmbAddress_; }
    [[nodiscard]] AutoWriteBox* autoWriteBox() const { return chbAutoWrite_; }
    [[nodiscard]] bool autoWriteOn() const;

    // Register access at the address a source gives, reported through
    // ErrorMessage: a panel of the window with an address of its own.
    [[nodiscard]] std::unique_ptr<RegisterAccess> makeRegisterAccess(RegisterAccess::AddressSource address,
                                                                     AccessOptions options = {});
    // A field that should hold a number and does not: the conversion error box.
    void conversionError(const QString& text);

protected:
    // A key pressed in a control of this window, before the hex key filter and
    // the control see it: true when the window used it (Insert, Delete and the
    // letter commands of editing windows).
    virtual bool keyDown(QWidget* target, QKeyEvent* event)
    {
        Q_UNUSED(target);
        Q_UNUSED(event);
        return false;
    }
    // True while canClose() runs for a click on the window's own close box.
    [[nodiscard]] bool closingFromCloseBox() const { return !closeByProgram_; }
    void setClosePending() { closePending_ = true; }
    // Windows that leave status panel 0 alone when they are activated, closed
    // with Close All or destroyed.
    void setResetsWarning(bool on) { resetsWarning_ = on; }
    void addWindowMenu(QMenu* menu) { windowMenus_.append(menu); }
    // Adds an item to the window's File menu above Close.
    // Tab visits the parts in this order: each part itself when it takes Tab,
    // else the controls inside it that do, in their present order.
    void chainTabs(const QList<QWidget*>& parts);
    // A File menu item before Close; Open, Save, Save As and Print get their
    // desktop's usual keys.
    QAction* addFileMenuItem(const char* name, const QString& caption);

    // The address list ("0x40", ...) and the Auto Write box; windows place them.
    AddressCombo* makeAddressCombo(const QStringList& items);
    AutoWriteBox* makeAutoWriteBox(const QString& name = QStringLiteral("chbAutoWrite"));
    // Register access at the window's slave address, reported through ErrorMessage.
    RegisterAccess& bus();
    void setAccessOptions(AccessOptions options);
    // Shows a message in panel 0 (progress, invalid input): markup as stored.
    void showStatus(const QString& markup);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& context_;
    QMenu* fileMenu_;
    AddressCombo* cmbAddress_ = nullptr;
    AutoWriteBox* chbAutoWrite_ = nullptr;
    std::unique_ptr<RegisterAccess> access_;
    AccessOptions accessOptions_;
    bool keyFilter_ = true;
    bool closeByProgram_ = false;
    bool resetsWarning_ = true;
    bool closePending_ = false;
    QList<QPointer<QWidget>> exempt_;
    QList<QMenu*> windowMenus_;
    void applyTabChain();
    QList<QPointer<QWidget>> tabParts_;
};

// The chips of a window of panels where panels may share an address: each
// place whose address no place before it took, except that the chosen one (an
// index into places, or -1) wins its address. The chosen one is listed last, so
// nothing plugged in after it stands in its way.
[[nodiscard]] QList<DeviceWindow::SimulatedChipPlace> sharedAddressPlaces(
    const QList<DeviceWindow::SimulatedChipPlace>& places, int chosen);

}  // namespace tw

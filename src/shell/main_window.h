#pragma once
// The frame: the one top-level window. It holds the menus, the four status
// panels and the MDI area where every device and tool window lives, launches
// windows from the Device menu and owns the port and clock options.
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <memory>

#include "bus/status_code.h"
#include "services/app_context.h"
#include "shell/bus_options.h"
#include "shell/launch_table.h"
#include "tools/monitor/scan_dialog.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class QLineEdit;

namespace tw {

class DeviceWindow;
class StatusPanels;

class BusMonitor;
class BusRecorder;

class TfrmMain : public QMainWindow, public FrameServices {
    Q_OBJECT
public:
    TfrmMain(AppContext& context, const WindowRegistry& registry, QWidget* parent = nullptr);
    ~TfrmMain() override;

    void ErrorMessage(StatusCode code);
    void ResetWarning();

    [[nodiscard]] AppContext& context() const { return context_; }
    [[nodiscard]] BusOptions& busOptions() { return options_; }
    [[nodiscard]] QMdiArea* mdiArea() const { return mdi_; }
    [[nodiscard]] StatusPanels* statusPanels() const { return panels_; }

    // Runs a Device menu item by its name ("mnuPCA9538"); the window it showed.
    DeviceWindow* launch(const QString& itemName);
    // The open window of a class, if any.
    [[nodiscard]] DeviceWindow* windowOf(const QString& windowClass) const;
    QMdiSubWindow* addChild(DeviceWindow* window);
    // The Quick Start window, when the user wants it at start.
    void showQuickStartIfWanted();
    void showQuickStart();

    void UpdateMenuItems();
    void StatusBarPanelClick(int panel);
    void BitRateClick();
    void mnuCalibrateClick();
    // Options ▸ Scan Bus...: who answers, and the windows for an address.
    void mnuScanBusClick();
    [[nodiscard]] QList<ScanDialog::WindowChoice> windowsAt(std::uint8_t address);
    // The Bus Monitor dock (Window ▸ Bus Monitor) over the recorder every window's
    // traffic passes through; none without a recorder.
    void setBusRecorder(BusRecorder* recorder);
    [[nodiscard]] BusMonitor* busMonitor() const { return monitor_; }
    void mnuAddPortClick();
    void mnuNoAckClick();
    void LPTClick(int index);
    void AboutItemClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowMinimizeItemClick();
    // Changes the adapter in use and checks the ports again.
    void selectAdapter(const QString& name);
    void selectWiring(const QString& name);

    bool closeAllChildren() override;
    void exitApplication() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static void showReadOnly(QLineEdit* edit);
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildDeviceMenu(QMenu* menu);
    void rebuildPortItems();
    void subWindowActivated(QMdiSubWindow* sub);
    void fillWindowList();
    void removeChildMenus();
    void plugInSimulatedChip(DeviceWindow* window);
    [[nodiscard]] bool onlyPendingClosesLeft() const;
    void buildAdapterMenus();
    void refreshAdapterMenus();
    void checkPorts();

    AppContext& context_;
    const WindowRegistry& registry_;
    BusOptions options_;
    QMdiArea* mdi_;
    StatusPanels* panels_;
    QMenu* windowMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* fileMenuAction_ = nullptr;
    QAction* childFileAction_ = nullptr;
    QList<QPointer<QAction>> childMenuActions_;
    QAction* addPortAction_ = nullptr;
    QAction* noAckAction_ = nullptr;
    QMenu* adapterMenu_ = nullptr;
    QMenu* wiringMenu_ = nullptr;
    QLabel* lblAdapter_ = nullptr;
    QList<QAction*> portActions_;
    QList<QAction*> windowListActions_;
    QMap<QString, QPointer<QMdiSubWindow>> references_;
    QPointer<QMdiSubWindow> splash_;
    const QObject* dying_ = nullptr;  // a child being destroyed, no longer counted
    bool exitPending_ = false;
    BusMonitor* monitor_ = nullptr;
    struct AddressBookEntry {
        std::uint8_t address;
        QString menuItem;
        QString caption;
    };
    QList<AddressBookEntry> addressBook_;
    bool addressBookFilled_ = false;
};

}  // namespace tw

/*
 * Runs the main frame. It is an MDI area of device windows with a status bar, and its menus are
 * built from the launch table, the port options and the optional adapter choice. Device items go
 * through launch(). That creates windows through the registry, or reuses the one already open for
 * a Single window class, and it records each sub-window in references_ by class. While a device
 * window is active, its own File menu and extra menus replace the frame's File menu. Closing uses
 * dying_ to leave a sub-window that is being destroyed out of every count. It uses exitPending_ to
 * finish an exit that had to wait for windows still completing a run.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QSettings>
#include <QStatusTipEvent>

#include "bus/i2c_adapter.h"
#include "shell/about_box.h"
#include "shell/app_icon.h"
#include "shell/add_lpt_dialog.h"
#include "shell/bitrate_dialog.h"
#include "services/prompter.h"
#include "shell/splash.h"
#include "services/status_model.h"
#include "tools/monitor/bus_monitor.h"
#include "widgets/child_frame.h"
#include "widgets/device_window.h"
#include "widgets/status_panels.h"

namespace tw {

namespace {
// The frame's size and position, kept between runs.
const QString kGeometryKey = QStringLiteral("Frame/geometry");
}  // namespace

namespace {

// Object names matter here. UpdateMenuItems finds the Window items by name, and other code can
// look menu items up the same way.
QAction* namedAction(QMenu* menu, const char* name, const QString& caption, const QString& hint = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    return action;
}

// The menu's own action gets the name plus "Action". This keeps it from clashing with the menu
// object itself when looked up by name.
QMenu* namedMenu(QMenuBar* bar, const char* name, const QString& caption, const QString& hint)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    menu->menuAction()->setStatusTip(hint);
    return menu;
}

}  // namespace

// Order matters in this constructor. The menus must exist before checkPorts(), because
// rebuildPortItems() does nothing without optionsMenu_. lblAdapter_ must exist before it too,
// because refreshAdapterMenus() writes to it.
TfrmMain::TfrmMain(AppContext& context, const WindowRegistry& registry, QWidget* parent)
    : QMainWindow(parent), context_(context), registry_(registry), options_(*context.adapter, *context.status)
{
    context_.frame = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    // 100 kHz becomes the upper limit that the frequency dialog offers.
    options_.setMaxFrequencyKHz(100);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TfrmMain::subWindowActivated);

    panels_ = new StatusPanels(*context_.status, this);
    statusBar()->addWidget(panels_, 1);
    statusBar()->setSizeGripEnabled(true);
    connect(panels_, &StatusPanels::panelClicked, this, &TfrmMain::StatusBarPanelClick);

    // Which adapter drives the bus, beside the four panels.
    lblAdapter_ = new QLabel(this);
    lblAdapter_->setObjectName(QStringLiteral("lblAdapter"));
    statusBar()->addPermanentWidget(lblAdapter_);

    buildMenus();
    UpdateMenuItems();
    checkPorts();
    // The filter runs on the whole application, so it sees line edits and hints in every window,
    // not just this one.
    qApp->installEventFilter(this);
    setWindowIcon(programIcon());
    // The whole screen where it is small, so the four panels and the adapter fit:
    // maximised, the window manager makes room for the title bar too.
    const QSize wanted(1280, 860);
    resize(wanted);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen) {
        const QSize room = screen->availableGeometry().size();
        // For example, an available area of 1366x768 is too short, since 768 < 860 + 40. The
        // window then becomes 1280x768 and maximised. Restoring saved geometry afterwards
        // overrides this sizing.
        if (room.width() < wanted.width() || room.height() < wanted.height() + 40) {
            resize(wanted.boundedTo(room));
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    // Where the user left it last time.
    if (const QByteArray geometry = QSettings().value(kGeometryKey).toByteArray(); !geometry.isEmpty())
        restoreGeometry(geometry);
}

// A port-driver failure is only reported. Port loading and detection still run, so the menu
// reflects whatever the adapter can reach.
void TfrmMain::checkPorts()
{
    const StatusCode driver = context_.adapter->OpenPortDriver();
    if (driver != Status::Ok)
        ErrorMessage(driver);
    options_.loadPorts();
    options_.LPTCheck();
    // The port items are rebuilt here so their checkmarks follow the port that LPTCheck() settled
    // on.
    rebuildPortItems();
    refreshAdapterMenus();
}

// Only runs when an adapter choice exists. Each action is named "mnuAdapter_" plus the adapter's
// name, which refreshAdapterMenus() compares against the current adapter. The wiring submenu
// starts empty and is filled by refreshAdapterMenus().
void TfrmMain::buildAdapterMenus()
{
    AdapterChoice* choice = context_.adapterChoice;
    if (!choice)
        return;
    optionsMenu_->addSeparator();
    adapterMenu_ = optionsMenu_->addMenu(QStringLiteral("Adapter"));
    adapterMenu_->setObjectName(QStringLiteral("mnuAdapter"));
    auto* group = new QActionGroup(adapterMenu_);
    for (const AdapterChoice::Option& option : choice->adapters()) {
        QAction* action = adapterMenu_->addAction(option.caption);
        action->setObjectName(QStringLiteral("mnuAdapter_") + option.name);
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name = option.name] { selectAdapter(name); });
    }
    wiringMenu_ = optionsMenu_->addMenu(QStringLiteral("Adapter Wiring"));
    wiringMenu_->setObjectName(QStringLiteral("mnuWiring"));
}

// Checks the current adapter's item and shows its caption in the status-bar label. The label stays
// empty if no item matches. The wiring list depends on the adapter, so it is rebuilt on every
// call, and it is disabled when the adapter has no wirings.
void TfrmMain::refreshAdapterMenus()
{
    AdapterChoice* choice = context_.adapterChoice;
    if (!choice || !adapterMenu_) {
        lblAdapter_->clear();
        return;
    }
    QString caption;
    for (QAction* action : adapterMenu_->actions()) {
        const bool current = action->objectName() == QStringLiteral("mnuAdapter_") + choice->currentAdapter();
        action->setChecked(current);
        if (current)
            caption = action->text();
    }
    lblAdapter_->setText(caption);
    wiringMenu_->clear();
    const QStringList wirings = choice->wirings();
    wiringMenu_->setEnabled(!wirings.isEmpty());
    auto* group = new QActionGroup(wiringMenu_);
    for (const QString& wiring : wirings) {
        QAction* action = wiringMenu_->addAction(wiring);
        action->setObjectName(QStringLiteral("mnuWiring_") + wiring);
        action->setCheckable(true);
        action->setChecked(wiring == choice->currentWiring());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, wiring] { selectWiring(wiring); });
    }
}

// Ports are re-checked only when the choice accepts the new adapter. The menus are refreshed
// either way, so a refused click's checkmark goes back to the current adapter.
void TfrmMain::selectAdapter(const QString& name)
{
    if (context_.adapterChoice && context_.adapterChoice->selectAdapter(name))
        checkPorts();
    refreshAdapterMenus();
}

void TfrmMain::selectWiring(const QString& name)
{
    if (context_.adapterChoice && context_.adapterChoice->selectWiring(name))
        checkPorts();
    refreshAdapterMenus();
}

// Geometry is saved while the frame is still whole. The frame pointer in the shared context is
// cleared only if it still points here.
TfrmMain::~TfrmMain()
{
    // Every child still alive, including one that was closed and waits for its
    // deferred deletion (it has already left the area's list), is destroyed
    // after this frame is half gone: none of them may call back into it.
    QSettings().setValue(kGeometryKey, saveGeometry());
    disconnect(mdi_, nullptr, this, nullptr);
    for (QObject* child : mdi_->findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    if (context_.frame == this)
        context_.frame = nullptr;
}

// Both helpers just pass through to the shared status model, which owns the message panels.
void TfrmMain::ErrorMessage(StatusCode code)
{
    context_.status->ErrorMessage(code);
}

void TfrmMain::ResetWarning()
{
    context_.status->ResetWarning();
}

// fileMenuAction_ is kept so that subWindowActivated can hide it and place a child's File menu
// beside it.
void TfrmMain::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = namedMenu(bar, "File1", QStringLiteral("&File"), QStringLiteral("File related commands"));
    fileMenuAction_ = file->menuAction();
    connect(namedAction(file, "Exit", QStringLiteral("E&xit")), &QAction::triggered, this, &TfrmMain::exitApplication);

    buildDeviceMenu(namedMenu(bar, "Device", QStringLiteral("&Device"), QStringLiteral("Choose device from this menu")));

    optionsMenu_ = namedMenu(bar, "Options2", QStringLiteral("Options"), QStringLiteral("Change port, I²C speed"));
    connect(namedAction(optionsMenu_, "BitRate", QStringLiteral("I²C Frequency")), &QAction::triggered, this,
            &TfrmMain::BitRateClick);
    connect(namedAction(optionsMenu_, "mnuCalibrate", QStringLiteral("Calibrate")), &QAction::triggered, this,
            &TfrmMain::mnuCalibrateClick);
    connect(namedAction(optionsMenu_, "mnuScanBus", QStringLiteral("Scan Bus..."),
                        QStringLiteral("Find out which addresses answer on the bus")),
            &QAction::triggered, this, &TfrmMain::mnuScanBusClick);
    optionsMenu_->addSeparator();
    // The port items are inserted before this action, so it must exist before rebuildPortItems()
    // runs. At this point the port list is still empty, because checkPorts() fills it after the
    // menus are built.
    addPortAction_ = namedAction(optionsMenu_, "mnuAddPort", QStringLiteral("Add Ports"));
    connect(addPortAction_, &QAction::triggered, this, &TfrmMain::mnuAddPortClick);
    optionsMenu_->addSeparator();
    noAckAction_ = namedAction(optionsMenu_, "mnuNoAck", QStringLiteral("Ignore Acknowledge"));
    noAckAction_->setCheckable(true);
    connect(noAckAction_, &QAction::triggered, this, &TfrmMain::mnuNoAckClick);
    rebuildPortItems();
    buildAdapterMenus();

    windowMenu_ = namedMenu(bar, "Window1", QStringLiteral("&Window"),
                            QStringLiteral("Window related commands such as Tile and Cascade"));
    connect(namedAction(windowMenu_, "WindowCascadeItem", QStringLiteral("&Cascade"),
                        QStringLiteral("Arrange windows to overlap")),
            &QAction::triggered, this, &TfrmMain::WindowCascadeItemClick);
    connect(namedAction(windowMenu_, "WindowTileItem", QStringLiteral("&Tile"),
                        QStringLiteral("Arrange windows without overlap")),
            &QAction::triggered, this, &TfrmMain::WindowTileItemClick);
    connect(namedAction(windowMenu_, "WindowMinimizeItem", QStringLiteral("&Minimize All"),
                        QStringLiteral("Minimize all windows")),
            &QAction::triggered, this, &TfrmMain::WindowMinimizeItemClick);
    // The list of open windows is rebuilt each time the menu opens, so it never goes stale.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TfrmMain::fillWindowList);

    QAction* about = bar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("AboutItem"));
    connect(about, &QAction::triggered, this, &TfrmMain::AboutItemClick);
}

// Submenus are created the first time their title appears. A later row with the same title joins
// the existing submenu. The lambda keeps the item name, not the row, and launch() looks the row up
// again when the item is clicked.
void TfrmMain::buildDeviceMenu(QMenu* menu)
{
    QMap<QString, QMenu*> submenus;
    for (const LaunchItem& item : launchTable()) {
        const QString title = QString::fromUtf8(item.submenu);
        QMenu*& submenu = submenus[title];
        if (!submenu)
            submenu = menu->addMenu(title);
        QAction* action = namedAction(submenu, item.name, QString::fromUtf8(item.caption));
        action->setProperty("handler", QString::fromLatin1(item.handler));
        action->setProperty("windowClass", QString::fromLatin1(item.windowClass));
        // Items whose window does not exist yet stay visible, but disabled.
        action->setEnabled(registry_.has(QString::fromLatin1(item.windowClass)));
        const QString name = QString::fromLatin1(item.name);
        connect(action, &QAction::triggered, this, [this, name] { launch(name); });
    }
}

// Returns early before the Options menu exists. The first three ports take their own names as
// object names. Added ports are numbered from 1, so port index 3 becomes "mnuAddedPort1". A port
// with base 0 is listed but disabled. Items go just above "Add Ports".
void TfrmMain::rebuildPortItems()
{
    if (!optionsMenu_)
        return;
    qDeleteAll(portActions_);
    portActions_.clear();
    const auto& ports = options_.ports();
    for (int i = 0; i < static_cast<int>(ports.size()); ++i) {
        auto* action = new QAction(options_.portCaption(i), optionsMenu_);
        action->setObjectName(i < 3 ? ports[static_cast<std::size_t>(i)].name
                                    : QStringLiteral("mnuAddedPort%1").arg(i - 2));
        action->setCheckable(true);
        action->setChecked(options_.checkedPort() == i);
        action->setEnabled(ports[static_cast<std::size_t>(i)].base != 0);
        connect(action, &QAction::triggered, this, [this, i] { LPTClick(i); });
        optionsMenu_->insertAction(addPortAction_, action);
        portActions_.append(action);
    }
}

// Clicking a checkable item has already toggled its check. So every check is set again from
// checkedPort(), which also covers a selection that failed.
void TfrmMain::LPTClick(int index)
{
    options_.selectPort(index);
    for (int i = 0; i < portActions_.size(); ++i)
        portActions_[i]->setChecked(options_.checkedPort() == i);
}

// The dialog starts from the current frequency and the limit. A new frequency is applied only when
// the dialog is accepted.
void TfrmMain::BitRateClick()
{
    // A kernel bus runs at the clock its driver set: the dialog says so.
    TfrmBitrate dialog(options_.FrequencyKHz(), options_.MaxFrequencyKHz(), this,
                       QString::fromStdString(context_.adapter->fixedClockNote()));
    if (context_.prompter->execModal(dialog) == QDialog::Accepted)
        options_.SetI2CFrequency(dialog.frequency());
}

void TfrmMain::mnuCalibrateClick()
{
    options_.calibrate();
}

// Only the first non-null recorder creates the monitor. Later calls are ignored.
void TfrmMain::setBusRecorder(BusRecorder* recorder)
{
    if (!recorder || monitor_)
        return;
    monitor_ = new BusMonitor(*recorder, context_, this);
    monitor_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, monitor_);
    monitor_->hide();
    QAction* toggle = monitor_->toggleViewAction();
    toggle->setObjectName(QStringLiteral("mnuBusMonitor"));
    toggle->setText(QStringLiteral("&Bus Monitor"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    toggle->setStatusTip(QStringLiteral("Show every transaction on the bus"));
    // Before the list of open windows, which the menu rebuilds each time it opens.
    windowMenu_->insertAction(windowMenu_->actions().value(0), toggle);
    windowMenu_->insertSeparator(windowMenu_->actions().value(1));
}

// The address book is built on the first call only. It makes a throwaway window for each
// registered row, applies that row's variant and records the addresses it offers. Rows that share
// a class yield separate entries. Turning off delete-on-close leaves the window to the unique_ptr
// alone.
QList<ScanDialog::WindowChoice> TfrmMain::windowsAt(std::uint8_t address)
{
    // Each window's address list, asked once of a window made for the purpose.
    if (!addressBookFilled_) {
        addressBookFilled_ = true;
        for (const LaunchItem& item : launchTable()) {
            const QString windowClass = QString::fromLatin1(item.windowClass);
            if (!registry_.has(windowClass))
                continue;
            std::unique_ptr<DeviceWindow> window(registry_.create(windowClass, context_));
            if (!window)
                continue;
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->applyLaunchVariant(QString::fromLatin1(item.name));
            for (const std::uint8_t a : window->offeredAddresses())
                addressBook_.append({a, QString::fromLatin1(item.name), QString::fromUtf8(item.caption).simplified()});
        }
    }
    QList<ScanDialog::WindowChoice> choices;
    for (const AddressBookEntry& entry : std::as_const(addressBook_))
        if ((entry.address & 0xFE) == (address & 0xFE))
            choices.append({entry.menuItem, entry.caption});
    return choices;
}

void TfrmMain::mnuScanBusClick()
{
    // The pick callback captures dialog by reference. This is valid only while execModal runs. The
    // dialog is accepted first, then the chosen item is launched and sent to the scanned address.
    ScanDialog dialog(
        *context_.adapter, [this](std::uint8_t address) { return windowsAt(address); },
        [this, &dialog](const QString& menuItem, std::uint8_t address) {
            dialog.accept();
            if (DeviceWindow* window = launch(menuItem))
                (void)window->goToAddress(address);
        },
        this);
    (void)context_.prompter->execModal(dialog);
}

// The dialog is modeless and parented to the frame. Each address it reports is added once (a
// repeat returns the existing index), the items are rebuilt, and the port is selected.
void TfrmMain::mnuAddPortClick()
{
    auto* dialog = new TfrmAddLPT(this);
    connect(dialog, &TfrmAddLPT::portAdded, this, [this](std::uint16_t base) {
        const int index = options_.addPort(base);
        rebuildPortItems();
        LPTClick(index);
    });
    dialog->show();
}

void TfrmMain::mnuNoAckClick()
{
    context_.status->setIgnoreAcknowledge(noAckAction_->isChecked());
}

void TfrmMain::AboutItemClick()
{
    TAboutBox box(this);
    context_.prompter->execModal(box);
}

// Only a click on the frequency panel does anything; it opens the frequency dialog.
void TfrmMain::StatusBarPanelClick(int panel)
{
    if (panel == StatusModel::FrequencyPanel)
        BitRateClick();
}

// When this fires, the sub-window may still be in the area's list, so dying_ marks it to keep it
// out of the counts. If an exit was waiting and only pending closes remain, the exit is queued.
// That way it runs after the destruction has finished, not in the middle of it.
QMdiSubWindow* TfrmMain::addChild(DeviceWindow* window)
{
    QMdiSubWindow* sub = mdi_->addSubWindow(new ChildFrame(window));
    sub->setWindowIcon(programIcon());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QObject::destroyed, this, [this](QObject* gone) {
        dying_ = gone;
        UpdateMenuItems();
        const bool exitNow = exitPending_ && onlyPendingClosesLeft();
        dying_ = nullptr;
        if (exitNow)
            QMetaObject::invokeMethod(this, &TfrmMain::exitApplication, Qt::QueuedConnection);
    });
    sub->show();
    UpdateMenuItems();
    return sub;
}

DeviceWindow* TfrmMain::windowOf(const QString& windowClass) const
{
    const QPointer<QMdiSubWindow> sub = references_.value(windowClass);
    return DeviceWindow::of(sub);
}

// The search has no break, so the last row with this name wins. references_ is keyed by window
// class, so rows that share a class share one Single window. A NewInstance click replaces the
// reference with the newest window.
DeviceWindow* TfrmMain::launch(const QString& itemName)
{
    const LaunchItem* item = nullptr;
    for (const LaunchItem& candidate : launchTable())
        if (itemName == QLatin1String(candidate.name))
            item = &candidate;
    if (!item)
        return nullptr;
    const QString windowClass = QString::fromLatin1(item->windowClass);
    QPointer<QMdiSubWindow>& reference = references_[windowClass];

    // Reusing a window only switches its variant and simulated chip. FormCreate does not run
    // again.
    if (item->launch == Launch::Single && reference) {
        DeviceWindow* window = DeviceWindow::of(reference);
        // A minimised window comes back; one that is shown stays as it is.
        if (reference->isMinimized())
            reference->showMaximized();
        else
            reference->show();
        mdi_->setActiveSubWindow(reference);
        if (window) {
            window->applyLaunchVariant(itemName);
            plugInSimulatedChip(window);
        }
        return window;
    }
    DeviceWindow* window = registry_.create(windowClass, context_);
    if (!window)
        return nullptr;
    // A new EEPROM window is configured before it is shown.
    if (item->launch == Launch::NewInstance)
        window->applyLaunchVariant(itemName);
    reference = addChild(window);
    window->FormCreate();
    mdi_->setActiveSubWindow(reference);
    if (item->launch == Launch::Single)
        window->applyLaunchVariant(itemName);
    plugInSimulatedChip(window);
    return window;
}

// Does nothing when no simulated bus is attached.
void TfrmMain::plugInSimulatedChip(DeviceWindow* window)
{
    if (context_.plugInChip)
        for (const DeviceWindow::SimulatedChipPlace& chip : window->simulatedChips())
            context_.plugInChip(chip.model, chip.address);
}

void TfrmMain::showQuickStartIfWanted()
{
    if (TfrmSplash::ShowQuickStart())
        showQuickStart();
}

// Only one Quick Start window exists at a time. It is centred in the area; for example, a 1000x700
// area and a 400x300 window put it at (300, 200). Its destroyed handler sets dying_ so the window
// count excludes it.
void TfrmMain::showQuickStart()
{
    if (splash_)
        return;
    auto* splash = new TfrmSplash;
    splash_ = mdi_->addSubWindow(splash, Qt::FramelessWindowHint);
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    splash_->adjustSize();
    const QSize size = splash_->size();
    splash_->move((mdi_->width() - size.width()) / 2, (mdi_->height() - size.height()) / 2);
    splash_->show();
    mdi_->setActiveSubWindow(splash_);
    UpdateMenuItems();
    connect(splash_, &QObject::destroyed, this, [this](QObject* gone) {
        dying_ = gone;
        UpdateMenuItems();
        dying_ = nullptr;
    });
}

// This is also called with nullptr when no sub-window is active. The previous child's File menu is
// removed unless the new window uses the same one.
void TfrmMain::subWindowActivated(QMdiSubWindow* sub)
{
    // The Quick Start window goes as soon as anything else gets the focus.
    if (splash_ && sub != splash_)
        splash_->close();

    DeviceWindow* window = DeviceWindow::of(sub);
    if (childFileAction_ && (!window || window->fileMenu()->menuAction() != childFileAction_))
        menuBar()->removeAction(childFileAction_);
    childFileAction_ = nullptr;
    removeChildMenus();
    if (window) {
        // The child's own File menu stands in for the frame's while it is active,
        // and its other menus follow it.
        childFileAction_ = window->fileMenu()->menuAction();
        menuBar()->insertAction(fileMenuAction_, childFileAction_);
        fileMenuAction_->setVisible(false);
        const QList<QAction*> bar = menuBar()->actions();
        // "before" is the item after the hidden frame File menu. So the child's menus sit right
        // after its File menu, ahead of Device.
        QAction* before = bar.value(bar.indexOf(fileMenuAction_) + 1);
        for (QMenu* menu : window->windowMenus()) {
            menuBar()->insertAction(before, menu->menuAction());
            childMenuActions_.append(menu->menuAction());
        }
        // FormActivate and the chip plug-in run on every activation, not only on creation.
        window->FormActivate();
        // Windows that share an address on the simulated bus each find their own
        // chip while they are in use.
        plugInSimulatedChip(window);
    } else {
        fileMenuAction_->setVisible(true);
    }
    UpdateMenuItems();
}

// The QPointers skip menus that were already destroyed with their window.
void TfrmMain::removeChildMenus()
{
    for (const QPointer<QAction>& action : std::as_const(childMenuActions_))
        if (action)
            menuBar()->removeAction(action);
    childMenuActions_.clear();
}

// Once the last window has gone, the child's menus are removed and the frame's File menu comes
// back. The dying_ sub-window is counted as gone.
void TfrmMain::UpdateMenuItems()
{
    int children = 0;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub != dying_)
            ++children;
    for (const char* name : {"WindowCascadeItem", "WindowTileItem", "WindowMinimizeItem"})
        if (auto* action = windowMenu_->findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(children > 0);
    if (children == 0 && !fileMenuAction_->isVisible()) {
        if (childFileAction_)
            menuBar()->removeAction(childFileAction_);
        childFileAction_ = nullptr;
        removeChildMenus();
        fileMenuAction_->setVisible(true);
    }
}

// The previous entries, including their separator, are deleted before the rebuild. Numbering from
// 1 gives each entry an accelerator key. The QPointer ignores a window that closes while its entry
// still exists.
void TfrmMain::fillWindowList()
{
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const auto subs = mdi_->subWindowList();
    if (subs.isEmpty())
        return;
    windowListActions_.append(windowMenu_->addSeparator());
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == mdi_->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
            if (target) {
                target->showNormal();
                mdi_->setActiveSubWindow(target);
            }
        });
        windowListActions_.append(action);
    }
}

// Windows are restored first, so maximised or minimised ones also take part in the cascade.
void TfrmMain::WindowCascadeItemClick()
{
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        sub->showNormal();
    mdi_->cascadeSubWindows();
}

// For example, an area 900 high with three windows gives shares of 300. If the first window needs
// 400, the next one starts at y = 400, because y grows by each window's actual height.
void TfrmMain::WindowTileItemClick()
{
    // Side by side without overlap: each child takes the full width and an equal
    // share of the height, but never less than it needs to show its controls;
    // when the shares are too small the area scrolls instead.
    const auto subs = mdi_->subWindowList();
    if (subs.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int height = area.height() / static_cast<int>(subs.size());
    int y = 0;
    for (QMdiSubWindow* sub : subs) {
        sub->showNormal();
        const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        sub->setGeometry(0, y, std::max(area.width(), least.width()), std::max(height, least.height()));
        y += sub->height();
    }
}

// Windows are minimised in reverse list order.
void TfrmMain::WindowMinimizeItemClick()
{
    const auto subs = mdi_->subWindowList();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        (*it)->showMinimized();
}

// Windows close newest first, and the loop keeps going after a refusal. A device window decides
// through closeWindow(), which may refuse or defer. Any other sub-window is simply closed. Returns
// true only if every close succeeded.
bool TfrmMain::closeAllChildren()
{
    const auto subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    bool all = true;
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        DeviceWindow* window = DeviceWindow::of(*it);
        if (!(window ? window->closeWindow() : (*it)->close()))
            all = false;
    }
    return all;
}

// Going through close() sends the exit through closeEvent, which asks every child window first.
void TfrmMain::exitApplication()
{
    close();
}

// An empty list, or one holding only dying_, counts as true. Any sub-window that is not a device
// window, or whose close is not pending, makes it false.
bool TfrmMain::onlyPendingClosesLeft() const
{
    const auto subs = mdi_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (sub == dying_)
            continue;
        DeviceWindow* window = DeviceWindow::of(sub);
        if (!window || !window->closePending())
            return false;
    }
    return true;
}

// Returning true stops QMainWindow from putting the tip in its own status bar message.
bool TfrmMain::event(QEvent* event)
{
    // Hints of the control or menu item under the mouse go to panel 1.
    if (event->type() == QEvent::StatusTip) {
        context_.status->showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// A read-only field takes the Window colour as its Base colour. An editable one gets back the
// application's Base colour. The palette is set only when the colour actually changes.
void TfrmMain::showReadOnly(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    const QColor base = edit->isReadOnly() ? palette.color(QPalette::Window)
                                           : QApplication::palette(edit).color(QPalette::Base);
    if (palette.color(QPalette::Base) == base)
        return;
    palette.setColor(QPalette::Base, base);
    edit->setPalette(palette);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A hint travels up to its own window and stops there: the hints of the
    // frame's dialogs and of the tool windows beside it reach panel 1 here.
    // A field that takes no typing looks it: the window's colour behind its text.
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            showReadOnly(edit);
    // The Quick Start window goes at a click anywhere else in the frame.
    if (event->type() == QEvent::MouseButtonPress && splash_ && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this && widget != splash_ && !splash_->isAncestorOf(widget))
            splash_->close();
    }
    if (event->type() == QEvent::StatusTip && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !qobject_cast<const QMenu*>(widget))
            context_.status->showHint(static_cast<QStatusTipEvent*>(event)->tip());
    }
    // The event is never consumed here, so every watched object still receives it.
    return QMainWindow::eventFilter(watched, event);
}

// When the only refusals come from windows still finishing a run, exitPending_ is set. addChild's
// destroyed handler then calls exitApplication again once the last of them goes. Any real refusal
// clears the pending exit.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!closeAllChildren()) {
        // A window that is finishing a run closes itself when it is done; the
        // program then goes as asked. A window that refused stops the exit.
        exitPending_ = onlyPendingClosesLeft();
        event->ignore();
        return;
    }
    exitPending_ = false;
    QMainWindow::closeEvent(event);
}

}  // namespace tw

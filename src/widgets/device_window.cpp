/*
 * Gives every chip window its shared behaviour. It makes a File menu with Close, Close All and
 * Exit, to which items are added above Close, and keeps the address list and Auto Write box a
 * window makes. It builds a register access on the adapter when first needed, reporting errors to
 * the status model, and lays a chosen tab order over Qt's own. An application-wide event filter,
 * present while the window lives, lets a window with keyFilter_ set screen key presses of its own
 * controls, letting through hex digits and editing keys. Closing goes through canClose, and Close
 * All and Exit go through the frame when there is one.
 */
#include "widgets/device_window.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeySequence>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>

#include "services/prompter.h"
#include "services/status_model.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/child_frame.h"

namespace tw {

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QKeySequence standardShortcut(const QString& fileMenuItem)
{
    // The keys every desktop program uses for these File menu items. A child's
    // File menu stands in the frame's menu bar only while the child is active,
    // so the keys reach the active window's items.
    static const QHash<QString, QKeySequence::StandardKey> keys{
        {QStringLiteral("mnuOpen"), QKeySequence::Open},     {QStringLiteral("mnuSave"), QKeySequence::Save},
        {QStringLiteral("mnuSaveAs"), QKeySequence::SaveAs}, {QStringLiteral("mnuEESaveAs"), QKeySequence::SaveAs},
        {QStringLiteral("mnuPrint"), QKeySequence::Print},   {QStringLiteral("mnuClose"), QKeySequence::Close},
    };
    const auto found = keys.find(fileMenuItem);
    if (found == keys.end())
        return {};
    // Some desktops bind no key to Save As; there it is Ctrl+Shift+S, as on most.
    const QKeySequence usual(*found);
    // An empty sequence means the platform binds no key to that action.
    if (usual.isEmpty() && *found == QKeySequence::SaveAs)
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    return usual;
}

DeviceWindow::DeviceWindow(AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    // Closing deletes the window, so no pointer to it should be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("mnuFile"));
    auto add = [this](const char* name, const QString& caption, void (DeviceWindow::*slot)()) {
        QAction* action = fileMenu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // Items that are not in the table get an empty shortcut.
        action->setShortcut(standardShortcut(action->objectName()));
        connect(action, &QAction::triggered, this, slot);
    };
    add("mnuClose", QStringLiteral("Close"), &DeviceWindow::mnuCloseClick);
    add("mnuCloseAll", QStringLiteral("Close All"), &DeviceWindow::mnuCloseAllClick);
    fileMenu_->addSeparator();
    add("mnuExit", QStringLiteral("E&xit"), &DeviceWindow::mnuExitClick);
    // A filter on the whole application sees key presses meant for any widget before that widget
    // gets them. The destructor removes it.
    qApp->installEventFilter(this);
}

DeviceWindow::~DeviceWindow()
{
    qApp->removeEventFilter(this);
    // resetsWarning_ decides whether this window clears the status warning, both here and on
    // activation.
    if (context_.status && resetsWarning_)
        context_.status->ResetWarning();
}

QMdiSubWindow* DeviceWindow::subWindow() const
{
    // Walks up the parents because the window may sit inside a ChildFrame's scroll area rather
    // than directly in the sub-window.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

DeviceWindow* DeviceWindow::of(const QMdiSubWindow* sub)
{
    if (!sub)
        return nullptr;
    // A ChildFrame holds the window inside its scroll area. For any other sub-window, its own
    // widget is tried.
    if (auto* frame = qobject_cast<const ChildFrame*>(sub))
        return frame->deviceWindow();
    return qobject_cast<DeviceWindow*>(sub->widget());
}

QList<std::uint8_t> DeviceWindow::offeredAddresses() const
{
    return cmbAddress_ ? addressesOf(*cmbAddress_) : QList<std::uint8_t>();
}

bool DeviceWindow::goToAddress(std::uint8_t address)
{
    const int index = offeredAddresses().indexOf(address);
    // Returns false and changes nothing when the window has no address list or the address is not
    // offered.
    if (!cmbAddress_ || index < 0)
        return false;
    cmbAddress_->selectItem(index);
    return true;
}

void DeviceWindow::FormCreate()
{
    // selectItem takes the address even when item 0 is already current and no change signal would
    // fire.
    if (cmbAddress_ && cmbAddress_->count() > 0)
        cmbAddress_->selectItem(0);
}

void DeviceWindow::FormActivate()
{
    // A minimised window stays minimised (Minimize All activates each in turn).
    if (QMdiSubWindow* sub = subWindow(); sub && !sub->isMaximized() && !sub->isMinimized())
        sub->showMaximized();
    if (context_.status && resetsWarning_)
        context_.status->ResetWarning();
}

void DeviceWindow::mnuCloseClick()
{
    (void)closeWindow();
}

bool DeviceWindow::closeWindow()
{
    // The flag is raised only for the length of the close call. When the sub-window is a
    // ChildFrame, its closeEvent asks this window to close in turn.
    closeByProgram_ = true;
    QMdiSubWindow* sub = subWindow();
    const bool closed = sub ? sub->close() : close();
    closeByProgram_ = false;
    return closed;
}

void DeviceWindow::mnuCloseAllClick()
{
    AppContext& context = context_;  // this window goes with the others
    // Read before the windows are closed, so nothing of this window is read after
    // closeAllChildren.
    const bool reset = resetsWarning_;
    if (context.frame)
        context.frame->closeAllChildren();
    else
        mnuCloseClick();
    if (context.status && reset)
        context.status->ResetWarning();
}

void DeviceWindow::mnuExitClick()
{
    // The frame closes every child from the last to the first before it goes.
    if (context_.frame)
        context_.frame->exitApplication();
    else
        mnuCloseClick();
}

void DeviceWindow::chainTabs(const QList<QWidget*>& parts)
{
    // Parts are held as QPointer, so a part deleted later is skipped when the chain is rebuilt.
    tabParts_.clear();
    for (QWidget* part : parts)
        tabParts_ << part;
    applyTabChain();
}

bool DeviceWindow::event(QEvent* event)
{
    // Moving the window into its frame rebuilds its focus chain from the order
    // the controls were made in: the chosen order is laid over it again.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && !tabParts_.isEmpty())
        applyTabChain();
    return handled;
}

void DeviceWindow::applyTabChain()
{
    QList<QWidget*> parts;
    for (const QPointer<QWidget>& part : std::as_const(tabParts_))
        if (part)
            parts << part;
    // This checks for Tab focus specifically: StrongFocus and TabFocus pass, ClickFocus alone does
    // not.
    auto takesTab = [](const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; };
    QList<QWidget*> chain;
    for (QWidget* part : parts) {
        // A part that takes Tab itself is one stop. A container part adds its own focusable
        // descendants instead.
        if (takesTab(part)) {
            chain << part;
            continue;
        }
        // The window's present chain gives the order inside a part.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (part->isAncestorOf(w) && takesTab(w) && !chain.contains(w))
                chain << w;
    }
    if (chain.isEmpty())
        return;
    // The first part is where Tab starts in this window.
    setTabOrder(this, chain.first());
    // Each call links two neighbouring stops. Example: parts A (a line edit) and B (a group
    // holding buttons b1 and b2) give the order window, A, b1, b2.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QAction* DeviceWindow::addFileMenuItem(const char* name, const QString& caption)
{
    auto* action = new QAction(caption, fileMenu_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(standardShortcut(action->objectName()));
    // Inserted before Close, which the constructor always adds, so new items stand above Close,
    // Close All and Exit.
    fileMenu_->insertAction(fileMenu_->findChild<QAction*>(QStringLiteral("mnuClose")), action);
    return action;
}

AddressCombo* DeviceWindow::makeAddressCombo(const QStringList& items)
{
    // Only the last combo made is kept. slaveAddress and goToAddress use it.
    cmbAddress_ = new AddressCombo(items, this);
    return cmbAddress_;
}

AutoWriteBox* DeviceWindow::makeAutoWriteBox(const QString& name)
{
    chbAutoWrite_ = new AutoWriteBox(this, name);
    return chbAutoWrite_;
}

std::uint8_t DeviceWindow::slaveAddress() const
{
    return cmbAddress_ ? cmbAddress_->address() : 0;
}

bool DeviceWindow::autoWriteOn() const
{
    return chbAutoWrite_ && chbAutoWrite_->isChecked();
}

void DeviceWindow::setAccessOptions(AccessOptions options)
{
    accessOptions_ = options;
    // Dropping the access makes the next bus() call build a new one with these options.
    access_.reset();
}

RegisterAccess& DeviceWindow::bus()
{
    if (!access_)
        access_ = makeRegisterAccess([this] { return slaveAddress(); }, accessOptions_);
    return *access_;
}

std::unique_ptr<RegisterAccess> DeviceWindow::makeRegisterAccess(RegisterAccess::AddressSource address,
                                                                 AccessOptions options)
{
    auto access = std::make_unique<RegisterAccess>(
        *context_.adapter,
        [this](StatusCode code) {
            // Errors reach the status model only when there is one; otherwise they are dropped
            // here.
            if (context_.status)
                context_.status->ErrorMessage(code);
        },
        std::move(address), options);
    // Override cursors stack, so each call with true needs a later call with false to restore the
    // cursor.
    access->busyCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return access;
}

QList<DeviceWindow::SimulatedChipPlace> DeviceWindow::simulatedChips() const
{
    // At most one place, built from the window's single simulated chip. An empty name means there
    // is none.
    if (simulatedChip().isEmpty())
        return {};
    return {{simulatedChip(), simulatedChipAddress()}};
}

void DeviceWindow::showStatus(const QString& markup)
{
    if (context_.status)
        context_.status->setPanel(StatusModel::StatusPanel, markup);
}

void DeviceWindow::conversionError(const QString& text)
{
    if (context_.prompter)
        context_.prompter->conversionError(this, text);
}

bool DeviceWindow::keyPassesHexFilter(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Editing and navigation keys always pass.
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
        || key == Qt::Key_Enter || key == Qt::Key_Delete)
        return true;
    // Keys that type nothing (arrows, Delete, function keys) and shortcuts are not characters.
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    // A text of more than one character, such as composed input, is refused.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Example: 'a' or 'F' passes, while 'g' or '-' is eaten.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only while keyFilter_ is set, and only on key presses. Key presses for widgets outside
    // this window pass untouched.
    if (keyFilter_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            // Exempt widgets, and everything inside them, get their keys unfiltered.
            for (const QPointer<QWidget>& exempt : std::as_const(exempt_))
                if (exempt && (exempt == widget || exempt->isAncestorOf(widget)))
                    return QWidget::eventFilter(watched, event);
            auto* key = static_cast<QKeyEvent*>(event);
            // keyDown sees the key first. When it returns true, the key is consumed.
            if (keyDown(widget, key))
                return true;
            // Space still presses the focused button or toggles the focused check box.
            if (key->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(widget))
                return QWidget::eventFilter(watched, event);
            // Returning true drops the key before the widget sees it.
            if (!keyPassesHexFilter(key->key(), key->text(), key->modifiers()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeviceWindow::closeEvent(QCloseEvent* event)
{
    // canClose may refuse the close. Ignoring the event keeps the window open.
    if (!canClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

QList<DeviceWindow::SimulatedChipPlace> sharedAddressPlaces(const QList<DeviceWindow::SimulatedChipPlace>& places,
                                                             int chosen)
{
    QList<DeviceWindow::SimulatedChipPlace> chips;
    auto taken = [&chips](std::uint8_t a) {
        return std::any_of(chips.begin(), chips.end(), [a](const auto& c) { return c.address == a; });
    };
    // The chosen place goes in first, so its address wins over any other place that shares it. It
    // is moved to the end afterwards. Example: places (A,0x40), (B,0x40), (C,0x42) with chosen 1
    // give B, C and then C, B.
    if (chosen >= 0)
        chips.append(places.at(chosen));
    // A place is kept only when no place kept before it has its address, so each address appears
    // once.
    for (const auto& place : places)
        if (!taken(place.address))
            chips.append(place);
    // With chosen -1 the list keeps its order, holding the first place of each address.
    if (chosen >= 0)
        chips.move(0, chips.size() - 1);
    return chips;
}

}  // namespace tw

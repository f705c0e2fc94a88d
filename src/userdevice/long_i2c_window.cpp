/*
 * Builds and drives the user-definable device window. A grid is bound to the window's
 * DeviceDefinition through DefinitionGridModel, next to an address field, transfer buttons, and
 * File and Edit menus that hold a recent-files list. The grid's current cell sets current_, and
 * the register label, the cell and device dialogs and the value editors all act on that register.
 * Edits set modified_, and canClose offers a save before the window goes. Value editors are direct
 * children made for one register, and they are deleted before the definition they read.
 */
#include "userdevice/long_i2c_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "userdevice/define_dialog.h"
#include "userdevice/definition_grid.h"
#include "userdevice/edit_cell_dialog.h"
#include "userdevice/hex_text.h"
#include "userdevice/value_editors.h"
#include "widgets/hex_field.h"

namespace tw {

// Order matters here: buildMenus creates the recent-file actions that showRecentFiles fills, so
// the list is loaded and shown only after the menus exist.
TfrmLongI2C::TfrmLongI2C(AppContext& context) : DeviceWindow(context)
{
    setObjectName(QStringLiteral("frmLongI2C"));
    setWindowTitle(QStringLiteral("User Definable Device"));
    buildControls();
    buildMenus();
    recent_.load();
    showRecentFiles();
    // The default chooser runs a print dialog through the prompter and hands the printer back only
    // when the dialog is accepted; a cancel yields nullptr.
    choosePrinter = [this](QWidget* parent) -> std::unique_ptr<QPrinter> {
        auto printer = std::make_unique<QPrinter>();
        QPrintDialog dialog(printer.get(), parent);
        if (this->context().prompter->execModal(dialog) != QDialog::Accepted)
            return nullptr;
        return printer;
    };
}

TfrmLongI2C::~TfrmLongI2C()
{
    recent_.save();
    // The editors, the dialogs and the grid read the definition, which goes
    // with this object before its children do.
    closeEditors();
    // define_ and editCell_ are QPointers, so each is null if its dialog has already gone, and
    // deleting null does nothing; the grid view is deleted before the model it shows.
    delete define_;
    delete editCell_;
    delete stgMemory_;
    delete model_;
}

QList<DeviceWindow::SimulatedChipPlace> TfrmLongI2C::simulatedChips() const
{
    return {{QStringLiteral("24C02"), 0xA0}, {QStringLiteral("PCF8570"), 0xAE}};
}

void TfrmLongI2C::buildControls()
{
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* pnlRegister = new QFrame(this);
    pnlRegister->setObjectName(QStringLiteral("pnlRegister"));
    pnlRegister->setFrameShape(QFrame::StyledPanel);
    setHint(pnlRegister, QStringLiteral("Address and name of active register"));
    auto* panelLayout = new QVBoxLayout(pnlRegister);
    lblDevice_ = new QLabel(QStringLiteral("Device Name: ?"), pnlRegister);
    lblDevice_->setObjectName(QStringLiteral("lblDevice"));
    lblRegister_ = new QLabel(QStringLiteral("0x00: Undefined Register"), pnlRegister);
    lblRegister_->setObjectName(QStringLiteral("lblRegister"));
    panelLayout->addWidget(lblDevice_);
    panelLayout->addWidget(lblRegister_);
    left->addWidget(pnlRegister);

    // The model reads definition_ directly, so the grid shows whatever the dialogs and editors
    // store there.
    model_ = new DefinitionGridModel(definition_, this);
    stgMemory_ = new DefinitionGridView(this);
    stgMemory_->setObjectName(QStringLiteral("stgMemory"));
    stgMemory_->setModel(model_);
    // The delegate applies padTwoDigits to a cell's text when an edit is left with Tab, the same
    // padding keyDown applies when Tab leaves a cell that was not being edited.
    delegate_ = new HexCellDelegate(HexCellDelegate::CompleteWhen::LeftWithTab,
                                    [](const QString& text) { return padTwoDigits(text); }, stgMemory_);
    stgMemory_->setItemDelegate(delegate_);
    setHint(stgMemory_, QStringLiteral("Enter a single two digit Hex number into each cell"));
    // All 16 columns and 16 rows in view.
    const int width = stgMemory_->horizontalHeader()->defaultSectionSize() * 16
        + stgMemory_->verticalHeader()->sizeHint().width() + stgMemory_->verticalScrollBar()->sizeHint().width() + 4;
    const int height = stgMemory_->verticalHeader()->defaultSectionSize() * 16
        + stgMemory_->horizontalHeader()->sizeHint().height() + 4;
    // The width is 16 column sections plus the row header, the vertical scroll bar and 4 pixels;
    // the height is 16 row sections plus the column header and 4. For example, with 30-pixel
    // sections the columns alone take 480 pixels.
    stgMemory_->setFixedSize(width, height);
    // The window is marked modified as soon as an edit starts, before the edit is committed.
    connect(delegate_, &HexCellDelegate::editingStarted, this, &TfrmLongI2C::setModified);
    // Any move of the current cell, by mouse or keys, updates current_ and the register label.
    connect(stgMemory_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmLongI2C::stgMemoryClick);
    left->addWidget(stgMemory_);
    left->addStretch(1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grbAddress = new QGroupBox(QStringLiteral("Address (hex)"), this);
    grbAddress->setObjectName(QStringLiteral("grbAddress"));
    edtAddress_ = makeTwoHexEdit(QStringLiteral("edtAddress"), grbAddress);
    // A0 matches the initial value of address_, so the field and the derived address agree from
    // the start.
    edtAddress_->setText(QStringLiteral("A0"));
    setHint(edtAddress_, QStringLiteral("Enter the device write address (even number)"));
    // Each change re-derives address_, and leaving the field checks the text and reformats it.
    connect(edtAddress_, &QLineEdit::textChanged, this, &TfrmLongI2C::edtAddressChange);
    whenFocusLeaves(edtAddress_, [this] { edtAddressExit(); });
    (new QVBoxLayout(grbAddress))->addWidget(edtAddress_);
    right->addWidget(grbAddress);

    // Makes a named, hinted push button in the given layout and connects its click to a member
    // slot.
    auto button = [this](QWidget* parent, QLayout* into, const char* name, const QString& caption, const QString& hint,
                         void (TfrmLongI2C::*slot)()) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        setHint(b, hint);
        connect(b, &QPushButton::clicked, this, slot);
        into->addWidget(b);
        return b;
    };
    button(this, right, "btnWriteOne", QStringLiteral("Write Byte"), QStringLiteral("Write to one register"),
           &TfrmLongI2C::btnWriteOneClick);
    button(this, right, "btnReadOne", QStringLiteral("Read Byte"), QStringLiteral("Read one register"),
           &TfrmLongI2C::btnReadOneClick);
    button(this, right, "btnWrite", QStringLiteral("&Write All"), QStringLiteral("Write to all registers"),
           &TfrmLongI2C::btnWriteClick);
    button(this, right, "btnRead", QStringLiteral("&Read All"), QStringLiteral("Read all registers"),
           &TfrmLongI2C::btnReadClick);
    chbOneAtATime_ = new QCheckBox(QStringLiteral("Byte Mode"), this);
    chbOneAtATime_->setObjectName(QStringLiteral("chbOneAtATime"));
    setHint(chbOneAtATime_, QStringLiteral("Send one byte per Start/Stop"));
    right->addWidget(chbOneAtATime_);

    auto* grbControl = new QGroupBox(QStringLiteral("Create Control"), this);
    grbControl->setObjectName(QStringLiteral("grbControl"));
    auto* controlLayout = new QVBoxLayout(grbControl);
    button(grbControl, controlLayout, "btnSlider", QStringLiteral("Slider Control"),
           QStringLiteral("Create slider control for current register"), &TfrmLongI2C::CreatefrmSliderClick);
    button(grbControl, controlLayout, "btnSpin", QStringLiteral("Spin Control"),
           QStringLiteral("Create spin control for current register"), &TfrmLongI2C::frmSpinClick);
    button(grbControl, controlLayout, "btnBits", QStringLiteral("Bit Control"),
           QStringLiteral("Create Bit Control for current register"), &TfrmLongI2C::mnuBitWiseClick);
    right->addWidget(grbControl);
    right->addStretch(1);
    layout->addLayout(right);
    layout->addStretch(1);

    // Setting the first cell as current fires currentChanged, so current_ and the label start at
    // register 0.
    stgMemory_->setCurrentIndex(model_->indexOf(0));
}

void TfrmLongI2C::buildMenus()
{
    fileMenu()->setObjectName(QStringLiteral("mnuLongI2C"));
    auto item = [this](const char* name, const QString& caption, void (TfrmLongI2C::*slot)()) {
        QAction* action = addFileMenuItem(name, caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item("New1", QStringLiteral("Define New Device"), &TfrmLongI2C::mnuDefineClick);
    item("mnuLoad", QStringLiteral("Open Device Definition File"), &TfrmLongI2C::mnuLoadClick)
        ->setShortcut(standardShortcut(QStringLiteral("mnuOpen")));
    item("mnuSave", QStringLiteral("Save"), &TfrmLongI2C::mnuSaveClick);
    item("mnuSaveAs", QStringLiteral("Save As..."), &TfrmLongI2C::mnuSaveAsClick);
    item("mnuSaveASCII", QStringLiteral("Save Registers in text format"), &TfrmLongI2C::mnuSaveASCIIClick);
    item("mnuPrint", QStringLiteral("Print Device Data"), &TfrmLongI2C::mnuPrintClick);

    mruDiv_ = fileMenu()->addSeparator();
    mruDiv_->setObjectName(QStringLiteral("MRUDiv"));
    // A fixed pool of kMaxEntries actions is made once. showRecentFiles hides the unused ones
    // instead of adding or removing actions. Each lambda captures its own index i.
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* action = fileMenu()->addAction(QString());
        action->setObjectName(QStringLiteral("mru%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] { mru1Click(i); });
        mru_ << action;
    }

    mnuEdit_ = new QMenu(QStringLiteral("Edit"), this);
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    auto edit = [this](const char* name, const QString& caption, void (TfrmLongI2C::*slot)()) {
        QAction* action = mnuEdit_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    edit("mnuEditCurrentDevice", QStringLiteral("Current Device"), &TfrmLongI2C::mnuEditCurrentDeviceClick);
    edit("mnuEditCurrentCell", QStringLiteral("Current Register"), &TfrmLongI2C::mnuEditCurrentCellClick);
    edit("ResetGrid", QStringLiteral("Reset Grid"), &TfrmLongI2C::ResetGridClick);
    addWindowMenu(mnuEdit_);
}

// For example, with two paths and a pool of four, mru1 and mru2 show the paths, mru3 and mru4 are
// blanked and hidden, and the separator shows; with no paths the separator hides too.
void TfrmLongI2C::showRecentFiles()
{
    const QStringList& paths = recent_.paths();
    for (int i = 0; i < mru_.size(); ++i) {
        mru_[i]->setVisible(i < paths.size());
        mru_[i]->setText(i < paths.size() ? paths[i] : QString());
    }
    mruDiv_->setVisible(!paths.isEmpty());
}

void TfrmLongI2C::enterRecent(const QString& path)
{
    recent_.enter(path);
    showRecentFiles();
}

// Both the menu and its menu-bar action are switched, so neither the menu nor its title can be
// used while a dialog is open.
void TfrmLongI2C::setFileAndEditMenusEnabled(bool on)
{
    for (QMenu* menu : {fileMenu(), mnuEdit_}) {
        menu->setEnabled(on);
        menu->menuAction()->setEnabled(on);
    }
}

// Acts only on exactly two characters that parse as hex, so partial typing changes nothing. Bit 0
// is cleared: A1 gives an address_ of 0xA0. The field is rewritten when hex2 of the result differs
// from the text, and that rewrite re-enters this slot with matching text.
void TfrmLongI2C::edtAddressChange()
{
    const QString text = edtAddress_->text();
    if (text.size() != 2)
        return;
    const auto value = twoHexDigits(text);
    if (!value)
        return;  // a file's text that is no address: the next transfer says so
    address_ = *value & 0xFE;
    if (text != hex2(address_))
        edtAddress_->setText(hex2(address_));
}

// A hex value up to 0xFF is rewritten as two digits, and that setText passes through
// edtAddressChange, which clears bit 0. A non-hex or larger value reports a conversion error with
// a '$' prefix and leaves the text as typed.
void TfrmLongI2C::edtAddressExit()
{
    const auto value = hexValue(edtAddress_->text());
    if (!value || *value > 0xFF) {
        conversionError(QLatin1Char('$') + edtAddress_->text());
        return;
    }
    edtAddress_->setText(hex2(static_cast<std::uint8_t>(*value)));
}

void TfrmLongI2C::setAddressText(const QString& text)
{
    edtAddress_->setText(text);
}

void TfrmLongI2C::stgMemoryClick()
{
    // Reads the view's current index rather than the signal's argument.
    const QModelIndex index = stgMemory_->currentIndex();
    if (!index.isValid())
        return;
    current_ = DefinitionGridModel::registerOf(index);
    refreshRegisterLabel();
}

void TfrmLongI2C::selectRegister(int r)
{
    // An r that is not a register is ignored. A valid grid index moves the view, whose
    // currentChanged signal sets current_ through stgMemoryClick; the direct assignment leaves the
    // label unchanged.
    if (!DeviceDefinition::isRegister(r))
        return;
    const QModelIndex index = model_->indexOf(r);
    if (index.isValid())
        stgMemory_->setCurrentIndex(index);
    else
        current_ = r;  // beyond the grid's rows: nothing to show
}

void TfrmLongI2C::refreshRegisterLabel()
{
    if (!definition_.isDefined(current_))
        return;  // an undefined register leaves the label as it was
    lblRegister_->setText(QStringLiteral("Register 0x") + hex2(static_cast<std::uint8_t>(current_)) + QStringLiteral(": ")
                          + definition_.description(current_));
}

void TfrmLongI2C::showDeviceName()
{
    lblDevice_->setText(QStringLiteral("Device Name: ") + definition_.storedName());
}

void TfrmLongI2C::warn(const QString& text)
{
    showStatus(panelMarkup(QStringLiteral("clRed"), text, Align::Center, true));
    context().prompter->beep();
}

bool TfrmLongI2C::keyDown(QWidget* target, QKeyEvent* event)
{
    // Tab out of a cell that is not being edited completes it as the editor would.
    const bool inGrid = target == stgMemory_ || target == stgMemory_->viewport();
    // Returns false so the key still reaches the grid and moves focus; the padding of current_'s
    // cell happens first.
    if (inGrid && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !stgMemory_->editing())
        definition_.setValue(current_, padTwoDigits(definition_.value(current_)));
    return false;
}

QList<RegisterEditor*> TfrmLongI2C::editors() const
{
    // Only direct children count, and each value editor is made with this window as its parent.
    return findChildren<RegisterEditor*>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmLongI2C::closeEditors()
{
    // editors() returns a copied list, so deleting editors while looping does not disturb the
    // loop.
    for (RegisterEditor* editor : editors())
        delete editor;
}

// An undefined register is refused with a message. A cell that yields no byte, such as "XX", is
// refused with a red warning. Otherwise the new editor starts at the cell's byte.
void TfrmLongI2C::createEditor(int kind)
{
    const int r = current_;
    if (!definition_.isDefined(r)) {
        context().prompter->plainMessage(this, QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    const auto value = cellByte(definition_.value(r));
    if (!value) {
        warn(QStringLiteral("Register 0x%1 holds no hex value for a control").arg(hex2(static_cast<std::uint8_t>(r))));
        return;
    }
    RegisterEditor* editor = makeRegisterEditor(static_cast<RegisterEditor::Kind>(kind), *this, r, *value);
    // The editor is a child of this window and deletes itself when closed.
    editor->show();
}

void TfrmLongI2C::CreatefrmSliderClick()
{
    // The three create buttons differ only in the editor kind they pass; createEditor takes an
    // int, so each one casts the enum.
    createEditor(static_cast<int>(RegisterEditor::Kind::Slider));
}

void TfrmLongI2C::frmSpinClick()
{
    createEditor(static_cast<int>(RegisterEditor::Kind::Spin));
}

void TfrmLongI2C::mnuBitWiseClick()
{
    createEditor(static_cast<int>(RegisterEditor::Kind::Bits));
}

void TfrmLongI2C::mnuDefineClick()
{
    // The dialog is made once and reused by both define actions; saveAsProposal_ is cleared before
    // a new definition starts.
    if (!define_)
        define_ = new TfrmDefine(*this);
    saveAsProposal_.clear();
    define_->defineNew();
}

void TfrmLongI2C::mnuEditCurrentDeviceClick()
{
    // fresh tells the dialog whether it was just built. The menus are disabled here and nothing in
    // this method enables them again.
    const bool fresh = !define_;
    if (fresh)
        define_ = new TfrmDefine(*this);
    define_->editCurrent(fresh);
    setFileAndEditMenusEnabled(false);
}

void TfrmLongI2C::mnuEditCurrentCellClick()
{
    if (!definition_.isDefined(current_)) {
        context().prompter->plainMessage(this, QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    // Any earlier cell dialog is deleted first, so only the newest one remains, bound to the
    // current register.
    delete editCell_;
    editCell_ = new TfrmEditCell(*this, current_);
    setFileAndEditMenusEnabled(false);
    editCell_->show();
}

bool TfrmLongI2C::canClose()
{
    if (modified_) {
        // The window's MDI sub-window is made active so the question appears over it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        const auto answer = context().prompter->ask(this, QMessageBox::Question, windowTitle(),
                                                    QStringLiteral("Would you like to save this device?"),
                                                    QMessageBox::Yes | QMessageBox::No);
        // A save that was cancelled or failed keeps the window and its definition.
        if (answer == QMessageBox::Yes && !save())
            return false;
        // Answering No drops the changes; after Yes this is reached only when save succeeded.
        modified_ = false;
    }
    closeEditors();
    return true;
}

}  // namespace tw

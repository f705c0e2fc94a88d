// TfrmMessage's widgets: the File and Edit tool bars (whose actions are also the
// menu items), the trigger-input and trigger-output bars, the message grid and
// the bottom bar with the sequence and the send buttons.
#include "tools/expert/expert_window.h"
#include "tools/expert/expert_window_texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace tw {

namespace {

// "Msg #" and "Start" are the grid's fixed columns: shaded like its header.
class FixedColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the cell with the button colour, then paints the text centred and without the selected
    // state, so the selected row does not cover these cells with the highlight colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, option.palette.button());
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        plain.displayAlignment = Qt::AlignCenter;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// Widths of every column but Data, which takes what is left.
constexpr std::array<int, expert::MessageTable::ColumnCount> kColumnWidths { 48, 35, 60, 50, 0, 45, 55, 240 };

// Every bar shows text beside 16 px icons; buildLayout switches the Edit bar to text only
// afterwards.
QToolBar* toolBar(const char* name, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

// Puts an action on a tool bar and names its button.
void addButton(QToolBar* bar, QAction* action, const char* buttonName)
{
    bar->addAction(action);
    // widgetForAction returns the button that addAction just made, so this must come after
    // addAction.
    bar->widgetForAction(action)->setObjectName(QString::fromLatin1(buttonName));
}

QPushButton* pushButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The minimum width fits "Trigger Output High" plus 16 px, so a shorter state text does not make
// the label narrower.
QLabel* stateLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Trigger Output High")) + 16);
    return label;
}

} // namespace

// The action belongs to this window, shows its hint as both tool tip and status tip, and runs the
// given handler when triggered.
QAction* TfrmMessage::action(
    const char* name, const QString& caption, const QString& hint, void (TfrmMessage::*handler)())
{
    auto* act = new QAction(caption, this);
    act->setObjectName(QString::fromLatin1(name));
    act->setToolTip(hint);
    act->setStatusTip(hint);
    // Open and Save As carry their usual keys while this window has the focus;
    // the tool bar buttons would otherwise claim them for the whole frame.
    act->setShortcut(standardShortcut(act->objectName()));
    act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the window itself so its WidgetWithChildrenShortcut key works anywhere inside this
    // window.
    addAction(act);
    connect(act, &QAction::triggered, this, handler);
    return act;
}

void TfrmMessage::buildActions()
{
    actNew_ = action("mnuNew", QStringLiteral("New"), QStringLiteral("Open blank page"), &TfrmMessage::btnNewClick);
    actNew_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    actOpen_ = action("mnuOpen", QStringLiteral("Open"), QStringLiteral("Open File"), &TfrmMessage::btnOpenClick);
    actOpen_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    actSave_
        = action("mnuSaveAs", QStringLiteral("Save As.."), QStringLiteral("Save As.."), &TfrmMessage::btnSaveClick);
    actSave_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    // Close asks about unsaved changes first: the frame's Close item becomes ours.
    actClose_ = fileMenu()->findChild<QAction*>(QStringLiteral("mnuClose"));
    // Drops every connection from the Close item's triggered signal to this window, so from here
    // it runs only btnCloseClick, which asks about unsaved changes before closing.
    disconnect(actClose_, &QAction::triggered, this, nullptr);
    connect(actClose_, &QAction::triggered, this, &TfrmMessage::btnCloseClick);
    actClose_->setToolTip(QStringLiteral("Close Expert Mode"));
    actClose_->setStatusTip(QStringLiteral("Close Expert Mode"));
    actClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    actAddRow_ = action(
        "mnuInsertRow", QStringLiteral("Insert Row"), QStringLiteral("Insert Row"), &TfrmMessage::btnAddRowClick);
    actDeleteRow_ = action(
        "mnuDeleteRow", QStringLiteral("Delete Row"), QStringLiteral("Delete Row"), &TfrmMessage::btnDeleteRowClick);
    actClearRow_ = action("mnuClearRow", QStringLiteral("Clear current message"),
        QStringLiteral("Clear current message (current row)"), &TfrmMessage::btnClearRowClick);
    actCopy_ = action("mnuCopyRow", QStringLiteral("Copy Row"), QStringLiteral("Copy Row"), &TfrmMessage::btnCopyClick);
    actPaste_
        = action("mnuPasteRow", QStringLiteral("Paste Row"), QStringLiteral("Paste Row"), &TfrmMessage::btnPasteClick);
    actCompress_ = action("mnuCompactRows", QStringLiteral("Compact Rows"), QStringLiteral("Compress Data"),
        &TfrmMessage::btnCompressClick);
}

// Needs buildActions first: actClose_ is the point before which New, Open and Save As go, followed
// by a separator, so Close stays last.
void TfrmMessage::buildMenus()
{
    QMenu* file = fileMenu();
    file->insertActions(actClose_, { actNew_, actOpen_, actSave_ });
    file->insertSeparator(actClose_);

    editMenu_ = new QMenu(QStringLiteral("&Edit"), this);
    editMenu_->setObjectName(QStringLiteral("mnuEdit"));
    editMenu_->addActions({ actAddRow_, actDeleteRow_, actClearRow_, actCopy_, actPaste_, actCompress_ });
    // The Edit menu is handed to the frame as one of this window's menus.
    addWindowMenu(editMenu_);
}

// Four rows from top to bottom: the File and Edit bars, the trigger bars, the grid, which takes
// the spare height, and the bottom bar. The actions must already exist.
void TfrmMessage::buildLayout()
{
    auto* root = new QVBoxLayout(this);

    auto* bars = new QHBoxLayout;
    tlbFile_ = toolBar("tlbFile", this);
    addButton(tlbFile_, actNew_, "btnNew");
    addButton(tlbFile_, actOpen_, "btnOpen");
    addButton(tlbFile_, actSave_, "btnSave");
    addButton(tlbFile_, actClose_, "btnClose");
    bars->addWidget(tlbFile_);

    tlbEdit_ = toolBar("tlbEdit", this);
    // The Edit actions carry no icons, so this bar shows their captions only.
    tlbEdit_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(tlbEdit_, actAddRow_, "btnAddRow");
    addButton(tlbEdit_, actDeleteRow_, "btnDeleteRow");
    addButton(tlbEdit_, actClearRow_, "btnClearRow");
    addButton(tlbEdit_, actCopy_, "btnCopy");
    addButton(tlbEdit_, actPaste_, "btnPaste");
    addButton(tlbEdit_, actCompress_, "btnCompress");
    bars->addWidget(tlbEdit_);
    bars->addStretch(1);
    root->addLayout(bars);

    auto* triggers = new QHBoxLayout;
    tlbTriggerIn_ = toolBar("tlbTriggerIn", this);
    lblTrigger_ = stateLabel("lblTrigger", tlbTriggerIn_);
    // The input label starts yellow with the unknown-state text until Read is pressed.
    expert::paintLabel(lblTrigger_, expert::kInputUnknown, QColor(Qt::yellow), QColor(Qt::black));
    tlbTriggerIn_->addWidget(lblTrigger_);
    auto* btnRead = pushButton("btnRead", QStringLiteral("Read"), tlbTriggerIn_);
    setHint(btnRead, QStringLiteral("Read Input Pin"));
    connect(btnRead, &QPushButton::clicked, this, &TfrmMessage::btnReadClick);
    tlbTriggerIn_->addWidget(btnRead);
    tlbTriggerIn_->setVisible(true);
    triggers->addWidget(tlbTriggerIn_);

    tlbTriggerOut_ = toolBar("tlbTriggerOut", this);
    lblTriggerOut_ = stateLabel("lblTriggerOut", tlbTriggerOut_);
    tlbTriggerOut_->addWidget(lblTriggerOut_);
    // The output label is filled for level 1 before any trigger has been set.
    showTriggerOut(1);
    auto* btnTriggerHigh = pushButton("btnTriggerHigh", QStringLiteral("Set Trigger Out High"), tlbTriggerOut_);
    connect(btnTriggerHigh, &QPushButton::clicked, this, &TfrmMessage::btnTriggerHighClick);
    tlbTriggerOut_->addWidget(btnTriggerHigh);
    auto* btnTriggerLow = pushButton("btnTriggerLow", QStringLiteral("Set Trigger Low"), tlbTriggerOut_);
    connect(btnTriggerLow, &QPushButton::clicked, this, &TfrmMessage::btnTriggerLowClick);
    tlbTriggerOut_->addWidget(btnTriggerLow);
    tlbTriggerOut_->setVisible(true);
    triggers->addWidget(tlbTriggerOut_);
    triggers->addStretch(1);
    root->addLayout(triggers);

    grdData_ = new QTableView(this);
    grdData_->setObjectName(QStringLiteral("grdData"));
    grdData_->setModel(&table_);
    grdData_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell is edited in place: a double-click opens the Message Editor for the row.
    grdData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move between the cells; Tab goes on to the send buttons.
    grdData_->setTabKeyNavigation(false);
    grdData_->verticalHeader()->hide();
    // Row height is the font height plus 6 px.
    grdData_->verticalHeader()->setDefaultSectionSize(grdData_->fontMetrics().height() + 6);
    auto* fixed = new FixedColumnDelegate(grdData_);
    grdData_->setItemDelegateForColumn(expert::MessageTable::MsgNo, fixed);
    grdData_->setItemDelegateForColumn(expert::MessageTable::Start, fixed);
    QHeaderView* header = grdData_->horizontalHeader();
    // Every column but Data gets a fixed width from kColumnWidths, so the user cannot resize it.
    for (int column = 0; column < expert::MessageTable::ColumnCount; ++column) {
        if (column == expert::MessageTable::Data)
            continue;
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        grdData_->setColumnWidth(column, kColumnWidths.at(static_cast<std::size_t>(column)));
    }
    // The Data column takes the width the others leave.
    header->setSectionResizeMode(expert::MessageTable::Data, QHeaderView::Stretch);
    setHint(grdData_, QStringLiteral("Double-click on the desired message to edit the message"));
    // Row 0 starts as the current row, so the active-message text and the keyboard both start at
    // the first message.
    grdData_->setCurrentIndex(table_.index(0, expert::MessageTable::Address));
    connect(grdData_, &QTableView::doubleClicked, this, &TfrmMessage::grdDataDblClick);
    // Both a click and a keyboard move of the current row refresh the active-row text.
    connect(grdData_, &QTableView::clicked, this, &TfrmMessage::updateActiveRowText);
    connect(
        grdData_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMessage::updateActiveRowText);
    root->addWidget(grdData_, 1);

    auto* bottom = new QHBoxLayout;
    edtRow_ = new QLineEdit(QStringLiteral("Active Msg. = 00"), this);
    edtRow_->setObjectName(QStringLiteral("edtRow"));
    edtRow_->setReadOnly(true);
    // Wide enough for a four-digit message number plus 16 px.
    edtRow_->setFixedWidth(edtRow_->fontMetrics().horizontalAdvance(QStringLiteral("Active Msg. = 0000")) + 16);
    bottom->addWidget(edtRow_);
    // Starts with the default sequence until a file or the Sequence Editor replaces it.
    edtSequence_ = new QLineEdit(expert::kInitialSequence, this);
    edtSequence_->setObjectName(QStringLiteral("edtSequence"));
    // Read-only: the Sequence Editor writes it. No length cap, so a longer
    // sequence from a file is kept whole.
    edtSequence_->setReadOnly(true);
    setHint(edtSequence_, QStringLiteral(" Double-click to edit the sequence"));
    bottom->addWidget(edtSequence_, 1);
    lblSending_ = new QLabel(QStringLiteral("Idle"), this);
    lblSending_->setObjectName(QStringLiteral("lblSending"));
    // Keeps room for "Sending Msg # 000" so the bar does not shift while messages are sent.
    lblSending_->setMinimumWidth(lblSending_->fontMetrics().horizontalAdvance(QStringLiteral("Sending Msg # 000")) + 8);
    bottom->addWidget(lblSending_);

    auto* btnSendOne = pushButton("btnSendOne", QStringLiteral("Send Message"), this);
    setHint(btnSendOne, QStringLiteral("Send the active message"));
    connect(btnSendOne, &QPushButton::clicked, this, &TfrmMessage::btnSendOneClick);
    auto* btnSendAll = pushButton("btnSendAll", QStringLiteral("Send All"), this);
    setHint(btnSendAll, QStringLiteral("Send all messages"));
    connect(btnSendAll, &QPushButton::clicked, this, &TfrmMessage::btnSendAllClick);
    auto* btnSequence = pushButton("btnSequence", QStringLiteral("Send Sequence"), this);
    setHint(btnSequence, QStringLiteral("Send a sequence of messages"));
    connect(btnSequence, &QPushButton::clicked, this, &TfrmMessage::btnSequenceClick);
    btnSendContinuous_ = pushButton("btnSendContinuous", expert::kSendContinuously, this);
    setHint(btnSendContinuous_, QStringLiteral("Send a sequence of messages"));
    // Wide enough for either caption, so the bar does not jump when it changes.
    btnSendContinuous_->setMinimumWidth(
        btnSendContinuous_->fontMetrics().horizontalAdvance(expert::kStopSequencing) + 32);
    connect(btnSendContinuous_, &QPushButton::clicked, this, &TfrmMessage::btnSendContinuousClick);
    // The four send buttons sit right of the sending label, in this order.
    for (QPushButton* button : { btnSendOne, btnSendAll, btnSequence, btnSendContinuous_ })
        bottom->addWidget(button);
    root->addLayout(bottom);
}

} // namespace tw

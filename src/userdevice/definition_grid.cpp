/*
 * Shows a DeviceDefinition as a 16-column table and sends cell edits back to it. The model maps
 * row r, column c to register r*16+c. It reads each cell's text and paint from the definition and
 * writes edits through setValue. It follows the definition's signals: cellsChanged ranges become
 * row-wide dataChanged, and maxRegisterChanged becomes row inserts or removals at the end. The
 * delegate opens a two-hex-digit line edit, or the default editor when any text is allowed, and
 * remembers the open editor so outside code can commit it. It runs its completion on Tab/Backtab
 * key presses or when an edit is stored. The view sizes fixed headers from the system's monospaced
 * font.
 */
#include "userdevice/definition_grid.h"

#include <QBrush>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include "userdevice/device_definition.h"
#include "userdevice/hex_text.h"

namespace tw {

namespace {

int rowsFor(int maxRegister)
{
    // Rows needed to show registers 0..maxRegister. For example, maxRegister 15 gives 1 row, 16
    // gives 2, and 255 gives 16.
    return maxRegister / 16 + 1;
}

}  // namespace

DefinitionGridModel::DefinitionGridModel(DeviceDefinition& definition, QObject* parent)
    : QAbstractTableModel(parent), definition_(definition), rows_(rowsFor(definition.maxRegister()))
{
    // A register range becomes whole rows: first 17, last 40 gives rows 1..2. The definition
    // always holds 256 registers while rows_ may be fewer, so the bottom is clamped to the last
    // shown row. A range lying wholly below the shown rows emits nothing.
    connect(&definition_, &DeviceDefinition::cellsChanged, this, [this](int first, int last) {
        const int top = first / 16;
        const int bottom = std::min(last / 16, rows_ - 1);
        if (top <= bottom)
            emit dataChanged(index(top, 0), index(bottom, 15));
    });
    connect(&definition_, &DeviceDefinition::maxRegisterChanged, this, &DefinitionGridModel::followMaxRegister);
}

// Rows are only added or dropped at the end. rows_ must change between the begin and end calls so
// attached views see the new count. An equal count emits nothing.
void DefinitionGridModel::followMaxRegister(int maxRegister)
{
    const int rows = rowsFor(maxRegister);
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

int DefinitionGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DefinitionGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 16;
}

QVariant DefinitionGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = registerOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return definition_.value(r);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // None returns an empty QVariant, so the view falls back to its own background.
        switch (definition_.paint(r)) {
        case CellPaint::InfoBand:
            return QBrush(QColor(0xFF, 0xFF, 0xE1));  // the desktop's tool-tip yellow
        case CellPaint::WhiteBand:
            return QBrush(Qt::white);
        case CellPaint::Undefined:
            return QBrush(Qt::blue);
        case CellPaint::Window:
            return QGuiApplication::palette().base();
        case CellPaint::None:
            return {};
        }
        return {};
    default:
        return {};
    }
}

bool DefinitionGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Whatever the editor supplies, at most two characters are stored, upper-cased: "abc" from the
    // any-text editor becomes "AB". setValue drops unchanged text, so rewriting the same value
    // sends no signal.
    definition_.setValue(registerOf(index), value.toString().left(2).toUpper());
    return true;
}

QVariant DefinitionGridModel::headerData(int section, Qt::Orientation, int role) const
{
    // Both headers show the section number in hex. Column 10 reads "A", and row 1 reads "1" rather
    // than the register number 0x10.
    if (role == Qt::DisplayRole)
        return QString::number(section, 16).toUpper();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DefinitionGridModel::flags(const QModelIndex& index) const
{
    // Every valid cell is editable. This includes cells of the last row that lie above
    // maxRegister.
    return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
}

HexCellDelegate::HexCellDelegate(CompleteWhen when, std::function<QString(const QString&)> completion, QObject* parent)
    : QStyledItemDelegate(parent), when_(when), completion_(std::move(completion))
{
}

QWidget* HexCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    // editor_ is a QPointer, so it becomes null by itself when the view deletes the editor.
    // editingStarted is emitted only after the editor is recorded.
    if (anyText_) {
        editor_ = QStyledItemDelegate::createEditor(parent, option, index);
        emit editingStarted();
        return editor_;
    }
    auto* editor = makeTwoHexEdit(QStringLiteral("cellEditor"), parent);
    // makeTwoHexEdit fixes a narrow width; lifting both limits lets the editor fill the cell.
    editor->setMinimumWidth(0);
    editor->setMaximumWidth(QWIDGETSIZE_MAX);
    editor->setAlignment(Qt::AlignCenter);
    editor_ = editor;
    emit editingStarted();
    return editor;
}

void HexCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The completion runs before the base class reads the editor's text, so the model receives the
    // completed text rather than what was typed.
    if (line && when_ == CompleteWhen::EditingEnds && completion_)
        line->setText(completion_(line->text()));
    QStyledItemDelegate::setModelData(editor, model, index);
}

void HexCellDelegate::commitOpenEditor()
{
    // Null when no editor is open or the open one has already been destroyed.
    if (!editor_)
        return;
    QWidget* editor = editor_;
    // commitData makes the view store the text through setModelData. closeEditor with NoHint then
    // closes the editor without moving to another cell.
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
}

bool HexCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Editors get this delegate as their event filter. The base filter commits and moves on when
    // it sees Tab or Backtab, so the completion must rewrite the text here, before the call below,
    // for the completed text to be the one committed.
    if (event->type() == QEvent::KeyPress && when_ == CompleteWhen::LeftWithTab && completion_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
            line->setText(completion_(line->text()));
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

DefinitionGridView::DefinitionGridView(QWidget* parent) : QTableView(parent)
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);
    const QFontMetrics metrics(fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Columns are three W's wide (at least two), and rows are the font height plus 6 pixels. Fixed
    // resize mode keeps the grid from stretching.
    horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(QStringLiteral("WWW")));
    horizontalHeader()->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("WW")));
    verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed, together with the empty keyboardSearch, makes a typed character open the
    // current cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

}  // namespace tw

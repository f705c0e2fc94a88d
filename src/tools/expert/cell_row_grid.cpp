/*
 * A one-row QTableWidget whose cells are edited through CellDelegate's QLineEdit, where every key
 * is checked by keyPasses first. Keys typed on the grid itself are checked in keyPressEvent. Keys
 * typed in an open editor are checked in eventFilter, because the delegate installs the grid as
 * each editor's event filter. Tab completion starts in one of two places: keyPressEvent for a Tab
 * on a cell that is not being edited, or closeEditor for a Tab that ends an edit. Both call
 * completeCurrent, which rewrites the current column with completion_ through setCell.
 */
#include "tools/expert/cell_row_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace tw {

namespace {
// Width in pixels of every column; the header uses Fixed resize mode, so the columns never
// stretch.
constexpr int kCellWidth = 30;
} // namespace

// The in-place editor of a cell: two characters, upper case, and the cell follows
// every keystroke, so closing the editor window never loses a typed digit.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CellRowGrid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(2);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->installEventFilter(grid_);
        // createEditor is const, so the lambda needs a non-const pointer to emit commitData.
        auto* self = const_cast<CellDelegate*>(this);
        // Each edit commits at once, so the model already holds the typed text before any Tab or
        // close. The cursor is restored after upper-casing because setText moves it to the end.
        connect(edit, &QLineEdit::textEdited, edit, [self, edit](const QString& text) {
            if (text != text.toUpper()) {
                const int cursor = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(cursor);
            }
            emit self->commitData(edit);
        });
        return edit;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Upper-cased again, so text that reached the editor without a textEdited signal is also
        // stored in upper case.
        model->setData(index, static_cast<QLineEdit*>(editor)->text().toUpper());
    }

private:
    CellRowGrid* grid_;
};

CellRowGrid::CellRowGrid(const QString& objectName, int cells, QWidget* parent)
    : QTableWidget(1, 0, parent)
{
    setObjectName(objectName);
    // The grid is the delegate's parent, so the delegate is deleted with the grid.
    setItemDelegate(new CellDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kCellWidth);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, a typed key opens the editor and goes into the cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCellCount(cells);
    // The height fits the header, the one row, the always-on horizontal scroll bar and the frame
    // on both sides. rowHeight(0) needs the row to exist, and the one-row base constructor
    // provides it.
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight(0) + horizontalScrollBar()->sizeHint().height()
        + 2 * frameWidth());
}

void CellRowGrid::setCellCount(int count)
{
    // Shrinking drops the items in the removed columns. Growing adds columns without items, which
    // cell reads as empty.
    setColumnCount(count);
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);
    setHorizontalHeaderLabels(numbers);
}

QString CellRowGrid::cell(int i) const
{
    // A column that was never written has no item, and neither does an out-of-range index, so both
    // read as an empty string.
    const QTableWidgetItem* it = item(0, i);
    return it ? it->text() : QString();
}

void CellRowGrid::setCell(int i, const QString& text)
{
    // An out-of-range index is ignored and never grows the row.
    if (i < 0 || i >= columnCount())
        return;
    QTableWidgetItem* it = item(0, i);
    // Items are created on the first write to a column.
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(0, i, it);
    }
    it->setText(text.toUpper());
}

QStringList CellRowGrid::cells() const
{
    QStringList all;
    for (int i = 0; i < columnCount(); ++i)
        all << cell(i);
    return all;
}

void CellRowGrid::clearCells()
{
    // Only existing items are cleared; columns without an item already read as empty.
    for (int i = 0; i < columnCount(); ++i)
        if (QTableWidgetItem* it = item(0, i))
            it->setText(QString());
}

int CellRowGrid::currentCell() const
{
    // With nothing current, the first column is used; -1 is returned only when the grid has no
    // columns.
    if (currentColumn() >= 0)
        return currentColumn();
    return columnCount() > 0 ? 0 : -1;
}

bool CellRowGrid::keyPasses(const QKeyEvent& event) const
{
    // With no filter set, every key passes.
    return !keyFilter_ || keyFilter_(event);
}

void CellRowGrid::completeCurrent()
{
    const int i = currentColumn();
    // With no completion set, or no current column, the cell stays as it is.
    if (completion_ && i >= 0)
        setCell(i, completion_(cell(i)));
}

void CellRowGrid::keyPressEvent(QKeyEvent* event)
{
    // A rejected key is accepted so that it goes no further.
    if (!keyPasses(*event)) {
        event->accept();
        return;
    }
    // Completion runs before the base class moves the current cell, so it applies to the cell that
    // Tab leaves.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        completeCurrent();
    QTableWidget::keyPressEvent(event);
}

void CellRowGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell being edited: the typed text is in the cell already.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        completeCurrent();
    QTableWidget::closeEditor(editor, hint);
}

bool CellRowGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses in an editor (any watched object other than the grid) are swallowed when the
    // filter rejects them; returning true keeps them from the QLineEdit.
    if (watched != this && event->type() == QEvent::KeyPress && !keyPasses(*static_cast<QKeyEvent*>(event)))
        return true;
    return QTableWidget::eventFilter(watched, event);
}

} // namespace tw

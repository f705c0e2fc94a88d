#include "memory/memory_grid.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QValidator>
#include <functional>

#include "memory/memory_grid_model.h"

namespace tw {

namespace {

// The widest text of a hex cell and of a character cell; sizes come from the
// fixed-pitch font's metrics, so the grid holds at any desktop font.
const QString kHexSample = QStringLiteral("WW");
const QString kTextSample = QStringLiteral("W");
constexpr int kCellPadding = 6;

// What the cell editor's mask lets through: hex digits, shown in upper case, and
// the blanks of positions not typed.
class HexCellValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (!(c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                  || c == QLatin1Char(' '))
                || c.unicode() > 0x7F)
                return Invalid;
        input = input.toUpper();
        return Acceptable;
    }
};

// Paints a cell's text centred in the whole cell: the grids' narrow columns
// leave no room for the usual item margins, which would elide "FF".
// The few hundred texts a grid can show are laid out once and then drawn from
// that layout, and a plain cell draws no item panel: a 64 KB grid repaints
// after every transfer and every file it loads.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        const bool selected = opt.state & QStyle::State_Selected;
        if (selected || (opt.state & QStyle::State_HasFocus) || opt.backgroundBrush.style() != Qt::NoBrush) {
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        }
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        const QStaticText& laidOut = staticText(text, opt.font);
        const QSizeF size = laidOut.size();
        painter->drawStaticText(QPointF(opt.rect.x() + (opt.rect.width() - size.width()) / 2,
                                        opt.rect.y() + (opt.rect.height() - size.height()) / 2),
                                laidOut);
        painter->restore();
    }

private:
    const QStaticText& staticText(const QString& text, const QFont& font) const
    {
        if (font != font_) {
            cache_.clear();
            font_ = font;
        }
        auto it = cache_.find(text);
        if (it == cache_.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font);
            it = cache_.insert(text, laidOut);
        }
        return *it;
    }

    mutable QFont font_;
    mutable QHash<QString, QStaticText> cache_;
};

// The hex cell editor: two characters, upper case, like a two-position edit mask
// whose untyped positions are blanks. Every change goes into the cell at once, so
// the character cell follows as soon as two digits are there.
class HexCellDelegate : public CellDelegate {
public:
    // onTab(backwards, leave): Tab moves to the next cell, Ctrl+Tab out of the grid.
    HexCellDelegate(std::function<void(bool, bool)> onTab, QObject* parent)
        : CellDelegate(parent), onTab_(std::move(onTab))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("stgMemoryEditor"));
        editor->setMaxLength(2);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        editor->setValidator(new HexCellValidator(editor));
        connect(editor, &QLineEdit::textEdited, this,
                [this, editor] { emit const_cast<HexCellDelegate*>(this)->commitData(editor); });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // The cell follows the editor while the user types; that change coming
        // back must not disturb what is being typed.
        if (text.trimmed() == edit->text().trimmed())
            return;
        edit->setText(text);
        edit->selectAll();  // a typed key replaces the cell, as in any grid
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // An editor closed without typing leaves the cell as it was (an empty cell stays empty).
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text.leftJustified(2, QLatin1Char(' ')), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                auto* editor = static_cast<QWidget*>(object);
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                onTab_(key == Qt::Key_Backtab, (press->modifiers() & Qt::ControlModifier) != 0);
                return true;
            }
        }
        return CellDelegate::eventFilter(object, event);
    }

private:
    std::function<void(bool, bool)> onTab_;
};

// The hex grid's view. Typing always edits the current cell: a view normally
// sends a typed letter to its keyboard search while no editor is open (during
// the double-click wait after a click on the current cell, say), which in a hex
// grid would jump to another cell starting with that digit and put the next
// digit there. So there is no keyboard search, and a click on the current cell
// opens its editor at once instead of after the double-click wait.
class HexGridView : public QTableView {
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex pressed = indexAt(event->position().toPoint());
        pressedCurrent_ = pressed.isValid() && pressed == currentIndex() && state() != EditingState;
        QTableView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTableView::mouseReleaseEvent(event);
        const QModelIndex released = indexAt(event->position().toPoint());
        if (pressedCurrent_ && event->button() == Qt::LeftButton && released == currentIndex()
            && state() != EditingState)
            edit(released);
        pressedCurrent_ = false;
    }

private:
    bool pressedCurrent_ = false;
};

}  // namespace

MemoryGrid::MemoryGrid(MemoryCells& cells, TabTidy tabStyle, int rowHeaderWidth, QWidget* parent)
    : QWidget(parent), cells_(cells), tabStyle_(tabStyle)
{
    hexModel_ = new MemoryGridModel(cells_, MemoryGridModel::Kind::Hex, this);
    textModel_ = new MemoryGridModel(cells_, MemoryGridModel::Kind::Text, this);

    stgMemory_ = new HexGridView(this);
    stgMemory_->setObjectName(QStringLiteral("stgMemory"));
    stgMemory_->setModel(hexModel_);
    const QString hexHint = QStringLiteral("Enter a single two digit Hex number into each cell");
    stgMemory_->setToolTip(hexHint);
    stgMemory_->setStatusTip(hexHint);
    stgMemory_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    stgMemory_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    stgMemory_->setItemDelegate(new HexCellDelegate(
        [this](bool back, bool leave) {
            if (leave)
                leaveGrids(back);
            else
                (void)tabInHexGrid(back);
        },
        stgMemory_));
    setUpView(stgMemory_, kHexSample);
    {
        const QFontMetrics metrics(stgMemory_->font());
        const QString widest(hexModel_->rowHeaderDigits(), QLatin1Char('D'));
        stgMemory_->verticalHeader()->setFixedWidth(
            std::max(rowHeaderWidth, metrics.horizontalAdvance(widest) + 2 * kCellPadding));
    }
    fitWidth(stgMemory_);

    stgText_ = new QTableView(this);
    stgText_->setObjectName(QStringLiteral("stgText"));
    stgText_->setModel(textModel_);
    const QString textHint = QStringLiteral("Enter a single ASCII character into each cell");
    stgText_->setToolTip(textHint);
    stgText_->setStatusTip(textHint);
    stgText_->setSelectionMode(QAbstractItemView::SingleSelection);
    stgText_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgText_->verticalHeader()->hide();
    stgText_->setItemDelegate(new CellDelegate(stgText_));
    setUpView(stgText_, kTextSample);
    fitWidth(stgText_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splMemory"));
    splitter_->addWidget(stgMemory_);
    splitter_->addWidget(stgText_);
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    syncScroll(stgMemory_, stgText_);
    syncScroll(stgText_, stgMemory_);
    // Both grids show the current byte: the other grid's cursor follows.
    connect(stgMemory_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || following_)
                    return;
                follow(stgText_, textModel_->indexOf(hexModel_->addressOf(current)));
                emit currentAddressChanged(hexModel_->addressOf(current));
            });
    connect(stgText_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || following_)
                    return;
                follow(stgMemory_, hexModel_->indexOf(textModel_->addressOf(current)));
                emit currentAddressChanged(textModel_->addressOf(current));
            });
    stgMemory_->installEventFilter(this);
    stgText_->installEventFilter(this);
}

void MemoryGrid::setUpView(QTableView* view, const QString& widestCell)
{
    // A fixed-pitch face at the size of the desktop's font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (view->font().pointSizeF() > 0)
        fixed.setPointSizeF(view->font().pointSizeF());
    view->setFont(fixed);
    const QFontMetrics metrics(view->font());
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setTabKeyNavigation(true);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->setMinimumSectionSize(1);
    }
    const int rowHeight = metrics.height() + kCellPadding;
    view->horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(widestCell) + kCellPadding);
    view->horizontalHeader()->setFixedHeight(rowHeight);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

void MemoryGrid::fitWidth(QTableView* view)
{
    // Wide enough for the 16 columns and the scroll bar, never wider.
    const int width = view->verticalHeader()->isHidden() ? 0 : view->verticalHeader()->width();
    view->setFixedWidth(16 * view->horizontalHeader()->defaultSectionSize() + width
                        + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth());
}

void MemoryGrid::syncScroll(QTableView* from, QTableView* to)
{
    connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(), [to](int value) {
        if (to->verticalScrollBar()->value() != value)
            to->verticalScrollBar()->setValue(value);
    });
}

void MemoryGrid::follow(QTableView* view, const QModelIndex& index)
{
    if (view->currentIndex() == index)
        return;
    following_ = true;
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    following_ = false;
}

void MemoryGrid::goToAddress(int address)
{
    const QModelIndex index = hexModel_->indexOf(address);
    stgMemory_->setCurrentIndex(index);
    stgMemory_->scrollTo(index);
}

void MemoryGrid::setHexGridEnabled(bool on)
{
    stgMemory_->setEnabled(on);
}

bool MemoryGrid::tabInHexGrid(bool backwards)
{
    const QModelIndex current = stgMemory_->currentIndex();
    if (!current.isValid())
        return false;
    const int address = hexModel_->addressOf(current);
    cells_.tidyHexCell(address, tabStyle_);
    const int next = std::clamp(address + (backwards ? -1 : 1), 0, cells_.size() - 1);
    stgMemory_->setCurrentIndex(hexModel_->indexOf(next));
    stgMemory_->setFocus(Qt::TabFocusReason);
    return true;
}

void MemoryGrid::leaveGrids(bool backwards)
{
    // The next control of the window that takes Tab, outside both grids.
    QWidget* from = backwards ? stgMemory_ : stgText_;
    for (QWidget* w = backwards ? from->previousInFocusChain() : from->nextInFocusChain(); w && w != from;
         w = backwards ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (w == this || isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(window())
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
}

bool MemoryGrid::keyInTextGrid(const QString& text)
{
    const QModelIndex current = stgText_->currentIndex();
    if (!current.isValid() || text.size() != 1)
        return false;
    // Codes 13 and below (Backspace, Tab, Return) leave both grids alone.
    if (text.at(0).unicode() <= 13)
        return false;
    (void)cells_.typeCharacter(textModel_->addressOf(current), text.at(0));
    return true;
}

bool MemoryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Tab moves from cell to cell; Ctrl+Tab leaves the grids for the window's other controls.
        if ((watched == stgMemory_ || watched == stgText_) && tab && (key->modifiers() & Qt::ControlModifier)) {
            leaveGrids(key->key() == Qt::Key_Backtab);
            return true;
        }
        if (watched == stgMemory_ && tab)
            return tabInHexGrid(key->key() == Qt::Key_Backtab);
        if (watched == stgText_ && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return keyInTextGrid(key->text());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw

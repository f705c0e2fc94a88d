/*
 * Builds and runs the non-modal Go To Byte dialog that moves a MemoryGrid's cursor. A file-level
 * QPointer holds the one open dialog. showFor reuses that dialog, retargets it at the asking grid
 * and its maximum, and then either refreshes and raises it or sizes, centres and shows it.
 * retarget keeps a connection that closes the dialog when its grid is destroyed. The hex and
 * decimal edits accept only digits of their base, mirror each other on user edits and clamp to
 * max_. OK converts the decimal text, activates the grid's MDI subwindow and moves its cursor
 * there.
 */
#include "memory/goto_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

#include "memory/eeprom_geometry.h"
#include "memory/memory_grid.h"
#include "services/prompter.h"

namespace tw {

namespace {

// The QPointer reads null once the dialog has been deleted, so showFor then builds a new one.
QPointer<TfrmGoTo> openDialog;

// Digits of one base and nothing else (Backspace, Tab and Return are no
// characters of the text); hex digits are shown in upper case.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int base, QObject* parent) : QValidator(parent), base_(base) { }
    // One character outside the base makes the whole input Invalid, so the edit refuses that
    // keystroke. Any string made only of digits, the empty one included, is Acceptable.
    State validate(QString& input, int&) const override
    {
        for (QChar c : input) {
            const QChar upper = c.toUpper();
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const bool letter = base_ == 16 && upper >= QLatin1Char('A') && upper <= QLatin1Char('F');
            if (!digit && !letter)
                return Invalid;
        }
        // Lower-case hex letters are changed in place, so typing "ab" shows "AB".
        input = input.toUpper();
        return Acceptable;
    }

private:
    int base_;
};

QLineEdit* numberEdit(const char* name, int base, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The length caps what can be typed: 4 hex digits reach at most 0xFFFF, and 5 decimal digits
    // reach at most 99999.
    edit->setMaxLength(maxLength);
    edit->setValidator(new DigitsValidator(base, edit));
    // Both edits get the same width, seven digits plus a margin, whatever their length limit.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    return edit;
}

}  // namespace

TfrmGoTo::TfrmGoTo(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompter_(&prompter)
{
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(QStringLiteral("Go To Byte..."));
    // Deletion on close is what empties openDialog after OK, Cancel or the grid's destruction.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildLayout();
}

TfrmGoTo::~TfrmGoTo() = default;

void TfrmGoTo::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    edtHex = numberEdit("edtHex", 16, 4, this);
    edtDecimal = numberEdit("edtDecimal", 10, 5, this);
    auto* hexLabel = new QLabel(QStringLiteral("Hexadecimal"), this);
    hexLabel->setObjectName(QStringLiteral("lblHex"));
    hexLabel->setBuddy(edtHex);
    auto* decimalLabel = new QLabel(QStringLiteral("Decimal"), this);
    decimalLabel->setObjectName(QStringLiteral("lblDecimal"));
    decimalLabel->setBuddy(edtDecimal);
    fields->addWidget(hexLabel, 0, 0);
    fields->addWidget(decimalLabel, 0, 1);
    fields->addWidget(edtHex, 1, 0);
    fields->addWidget(edtDecimal, 1, 1);
    root->addLayout(fields);

    edtNote = new QLineEdit(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    edtNote->setReadOnly(true);
    edtNote->setFrame(false);
    edtNote->setFocusPolicy(Qt::NoFocus);
    edtNote->setMinimumWidth(edtNote->fontMetrics().horizontalAdvance(QStringLiteral("Note: maximum address = 0xFFFF"))
                             + 8);
    edtNote->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    root->addWidget(edtNote);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Click to cancel the copy"));
    btnCancel->setStatusTip(btnCancel->toolTip());
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    // The dialog keeps its layout's size and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Only what the user types is followed, so the value written into the
    // other edit does not come back.
    connect(edtHex, &QLineEdit::textEdited, this, &TfrmGoTo::edtHexChange);
    connect(edtDecimal, &QLineEdit::textEdited, this, &TfrmGoTo::edtDecimalChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmGoTo::OKBtnClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGoTo::CancelBtnClick);
}

TfrmGoTo* TfrmGoTo::showFor(MemoryGrid& grid, int maxAddress, Prompter& prompter)
{
    TfrmGoTo* dialog = openDialog;
    if (!dialog) {
        // Owned by the frame, so it outlives none of the windows it can serve.
        dialog = new TfrmGoTo(prompter, grid.window());
        openDialog = dialog;
    }
    // Messages go through the prompter of the latest caller.
    dialog->prompter_ = &prompter;
    // This is taken before retarget, which replaces grid_.
    const bool otherWindow = dialog->grid_ != &grid;
    dialog->retarget(grid, maxAddress);
    if (dialog->isVisible()) {
        // An open dialog is cleared and gets a new note only when it now serves another grid; for
        // the same grid, what was typed stays.
        if (otherWindow)
            dialog->FormShow();
        dialog->raise();
        dialog->activateWindow();
        return dialog;
    }
    // A dialog that is not yet visible is sized and centred on its screen's available area, and
    // showEvent then resets its edits.
    dialog->adjustSize();
    if (const QScreen* screen = dialog->screen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

TfrmGoTo* TfrmGoTo::instance()
{
    return openDialog;
}

void TfrmGoTo::retarget(MemoryGrid& grid, int maxAddress)
{
    // max_ follows every call, even for the same grid, and bounds the next check.
    max_ = maxAddress;
    if (grid_ == &grid)
        return;
    // The old grid's connection is dropped, so that grid's destruction no longer closes a dialog
    // that serves another grid.
    disconnect(gridGone_);
    grid_ = &grid;
    // A window that closes takes its Go To with it.
    gridGone_ = connect(&grid, &QObject::destroyed, this, &QWidget::close);
}

void TfrmGoTo::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmGoTo::FormShow()
{
    // The note gives max_ in the same four-digit hex text the hex edit is given.
    edtNote->setText(QStringLiteral("Note: maximum address = 0x") + hexAddressText(max_, 4));
    edtHex->clear();
    edtDecimal->clear();
    edtHex->setFocus();
}

void TfrmGoTo::tooHigh(const QString& maximum)
{
    prompter_->plainMessage(this, QStringLiteral("Maximum address = ") + maximum);
}

void TfrmGoTo::edtHexChange(const QString& text)
{
    // An emptied hex edit sets the decimal edit to 0, so OK then goes to address 0.
    if (text.isEmpty()) {
        edtDecimal->setText(QStringLiteral("0"));
        return;
    }
    // For example, "1A0" gives 416.
    int n = text.toInt(nullptr, 16);
    // Past the maximum, the user is told, the hex edit is reset to the maximum and the decimal
    // edit follows. Typing FFFF when max_ is 4095 leaves the maximum in hex and 4095 in decimal.
    if (n > max_) {
        tooHigh(hexAddressText(max_, 4));
        edtHex->setText(hexAddressText(max_, 4));
        n = max_;
    }
    edtDecimal->setText(QString::number(n));
}

void TfrmGoTo::edtDecimalChange(const QString& text)
{
    if (text.isEmpty()) {
        edtHex->clear();
        return;
    }
    // Five digits allow up to 99999, which is clamped in the same way.
    int n = text.toInt();
    if (n > max_) {
        tooHigh(QString::number(max_));
        edtDecimal->setText(QString::number(max_));
        n = max_;
    }
    edtHex->setText(hexAddressText(n, 4));
}

void TfrmGoTo::OKBtnClick()
{
    bool ok = false;
    // OK reads only the decimal edit. With nothing typed in either edit it is empty, the
    // conversion fails and the user is told.
    const int n = edtDecimal->text().toInt(&ok, 10);
    if (!ok) {
        // The dialog stays open for a number.
        prompter_->conversionError(this, edtDecimal->text());
        return;
    }
    // A value can exceed max_ here when the same grid was retargeted with a smaller maximum after
    // typing. It is clamped and reported, and the dialog stays open.
    if (n > max_) {
        edtDecimalChange(edtDecimal->text());
        return;
    }
    MemoryGrid* grid = grid_;
    if (grid) {
        // The window that asked comes forward with its cursor on the address.
        for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                if (sub->mdiArea())
                    sub->mdiArea()->setActiveSubWindow(sub);
                break;
            }
        grid->goToAddress(n);
    }
    accept();
    // Focus is set after accept, once the dialog has closed.
    if (grid)
        grid->hexView()->setFocus(Qt::OtherFocusReason);
}

void TfrmGoTo::CancelBtnClick()
{
    reject();
}

}  // namespace tw

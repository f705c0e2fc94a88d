/*
 * Builds the Sequence Editor tool window around a one-row cell grid that takes only digits, and
 * converts the sequence between text and cells with the expert sequenceCells/sequenceFromCells
 * helpers. FormShow() loads the cells and shows the window. Closing by the button or the close box
 * runs closeEvent(), which either emits sequenceEdited or keeps the window open after showing the
 * limit. discard() only hides, so nothing is emitted.
 */
#include "tools/expert/sequence_editor.h"

#include "services/prompter.h"
#include "tools/expert/cell_row_grid.h"
#include "tools/expert/editor_rules.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// Only the digits type into a cell; Backspace and every other character are
// dropped. Keys that type nothing (arrows, Delete, Tab, Return) still move and
// finish editing.
bool digitKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace)
        return false;
    // These keys may carry text such as a tab or carriage return, so they are passed before the
    // character test could refuse them.
    if (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab
        || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape)
        return true;
    const QString text = key.text();
    // No text, or a Ctrl/Alt/Meta chord, types nothing into the cell, so such shortcuts still
    // reach the grid.
    if (text.isEmpty() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return true;
    // Exactly one character from 0 to 9: "7" passes, "a" and "-" do not.
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

} // namespace

TfrmSequenceEditor::TfrmSequenceEditor(Prompter& prompter, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TfrmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));
    auto* root = new QVBoxLayout(this);
    auto* grbSequencer = new QGroupBox(QStringLiteral("Sequencer"), this);
    grbSequencer->setObjectName(QStringLiteral("grbSequencer"));
    auto* layout = new QVBoxLayout(grbSequencer);
    grdSequencer_ = new CellRowGrid(QStringLiteral("grdSequencer"), expert::kSequenceCells, grbSequencer);
    grdSequencer_->setKeyFilter(digitKey);
    layout->addWidget(grdSequencer_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* btnClose = new QPushButton(QStringLiteral("Close"), grbSequencer);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmSequenceEditor::btnCloseClick);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    root->addWidget(grbSequencer);
    // Fixed width of 640; the height follows the layout.
    resize(640, sizeHint().height());
}

void TfrmSequenceEditor::FormShow(const QString& sequence)
{
    // A non-empty text clears the grid first so cells past the new sequence's end keep no old
    // numbers.
    if (!sequence.isEmpty()) {
        const QStringList cells = expert::sequenceCells(sequence);
        grdSequencer_->clearCells();
        for (int i = 0; i < cells.size(); ++i)
            grdSequencer_->setCell(i, cells.at(i));
    }
    show();
    raise();
    activateWindow();
}

void TfrmSequenceEditor::discard()
{
    // hide() does not run closeEvent(), so the replaced sequence is not written back over the new
    // one.
    hide();
}

void TfrmSequenceEditor::btnCloseClick()
{
    close();
}

bool TfrmSequenceEditor::writeBack()
{
    const std::optional<QString> sequence = expert::sequenceFromCells(grdSequencer_->cells());
    if (!sequence) {
        // The message names kSequenceMaxMessage so the user knows which numbers are allowed.
        prompter_.inform(this, QCoreApplication::applicationName(),
            QStringLiteral("The maximum Msg #\nis %1 in the Sequencer").arg(expert::kSequenceMaxMessage));
        return false;
    }
    emit sequenceEdited(*sequence);
    return true;
}

void TfrmSequenceEditor::closeEvent(QCloseEvent* event)
{
    // The close box closes the way the Close button does.
    if (!writeBack()) {
        // Ignoring the event keeps the window open with the cells unchanged, so the number can be
        // corrected.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace tw

/*
 * The Expert Mode window's handlers: sending rows through expert::sendRow, the trigger bars, list
 * edits on table_ and the two editor windows. Sends run synchronously inside the handler. sending_
 * marks a single send or pass, running_ marks the continuous loop, and each send handler returns
 * at once when either is set. When a send ends, finishSend or the end of the continuous loop
 * queues closeWindow if a close was asked for meanwhile. busHeld_ follows the last sent message,
 * so the destructor can release the bus with I2CStop.
 */
#include "tools/expert/expert_window.h"

#include "bus/bus_delay.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "tools/expert/expert_window_texts.h"
#include "tools/expert/message_editor.h"
#include "tools/expert/message_sender.h"
#include "tools/expert/sequence_editor.h"
#include "widgets/busy_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tw {

namespace expert {

void paintLabel(QLabel* label, const QString& text, const QColor& background, const QColor& foreground)
{
    // QColor::name gives the "#rrggbb" form the style sheet expects.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; padding: 2px 6px; }")
                             .arg(background.name(), foreground.name()));
    label->setText(text);
}

} // namespace expert

TfrmMessage::TfrmMessage(AppContext& context)
    : DeviceWindow(context)
{
    setObjectName(QStringLiteral("TfrmMessage"));
    setWindowTitle(expert::kCaption);
    buildActions();
    buildLayout();
    buildMenus();
}

TfrmMessage::~TfrmMessage()
{
    // A message that ended without STOP holds the bus for the next one; with the
    // window gone there is no next one.
    if (busHeld_ && context().adapter)
        context().adapter->I2CStop();
}

int TfrmMessage::activeRow() const
{
    // With no current index the row is -1, which becomes the first row.
    const int row = grdData_->currentIndex().row();
    return row >= 0 ? row : 0;
}

void TfrmMessage::setActiveRow(int row)
{
    // Moves the current index to the Address column of that row.
    grdData_->setCurrentIndex(table_.index(row, expert::MessageTable::Address));
}

QString TfrmMessage::sequence() const
{
    return edtSequence_->text();
}

void TfrmMessage::updateActiveRowText()
{
    // Shown counting from 1.
    edtRow_->setText(QStringLiteral("Active Msg. = %1").arg(activeRow() + 1));
}

bool TfrmMessage::canClose()
{
    if (!running_ && !sending_)
        return true;
    // Messages go out only while no window events are handled, so a close arrives
    // between two passes with the bus idle: the run ends now and the window
    // closes as soon as its loop has returned.
    btnSendContinuous_->setText(expert::kSendContinuously);
    setClosePending();
    return false;
}

bool TfrmMessage::eventFilter(QObject* watched, QEvent* event)
{
    // The base class filter goes first; a key it consumes never reaches the grid handling below.
    if (DeviceWindow::eventFilter(watched, event))
        return true;
    if (watched == grdData_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A single hex digit typed on the grid without Ctrl, Alt or Meta opens the Message Editor
        // and is consumed. Doubling the character reuses isHexByte.
        if (text.size() == 1 && expert::isHexByte(QString(2, text.at(0)))
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            grdDataDblClick();
            return true;
        }
    }
    if (watched == edtSequence_ && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        return true;
    }
    return false;
}

// ---- Sending ----

bool TfrmMessage::sendRow(int row)
{
    const expert::MessageFields fields = table_.fields(row);
    // An invalid row is reported with a beep but never sent, and busHeld_ keeps its value.
    if (const auto problem = expert::checkMessage(fields)) {
        showStatus(panelMarkup(QStringLiteral("clRed"),
            QStringLiteral("Msg # %1: invalid %2 \"%3\"")
                .arg(row + 1)
                .arg(problem->field, problem->text.toHtmlEscaped())));
        context().prompter->beep();
        return false;
    }
    const expert::SendOutcome outcome = expert::sendRow(*context().adapter, fields);
    // Overwritten by each sent row, so it reflects only the last message.
    busHeld_ = outcome.busHeld;
    if (!fields.isWrite()) {
        // A read writes the bytes it got back into the row's Data. The repaint shows them right
        // away, since no window events are handled during a send.
        table_.setDataText(row, outcome.data);
        grdData_->viewport()->repaint();
    }
    if (outcome.triggerLevel)
        showTriggerOut(*outcome.triggerLevel);
    // The status receives the result code on success as well.
    context().status->ErrorMessage(outcome.code);
    return outcome.code == Status::Ok;
}

void TfrmMessage::showSending(const QString& text)
{
    lblSending_->setText(text);
    // repaint rather than update, because events are not handled until the send ends.
    lblSending_->repaint();
}

void TfrmMessage::showTriggerOut(std::uint8_t level)
{
    if (level)
        expert::paintLabel(lblTriggerOut_, QStringLiteral("Trigger Output High"), expert::kGreen, Qt::white);
    else
        expert::paintLabel(lblTriggerOut_, QStringLiteral("Trigger Output Low"), expert::kRed, Qt::white);
}

void TfrmMessage::finishSend()
{
    // dropPendingInput can handle events and so destroy the window; the guard is checked before
    // any member is touched.
    QPointer<TfrmMessage> self(this);
    BusyGuard::dropPendingInput();
    if (!self)
        return;
    sending_ = false;
    if (closePending())
        QMetaObject::invokeMethod(
            this, [this] { (void)closeWindow(); }, Qt::QueuedConnection);
}

void TfrmMessage::btnSendOneClick()
{
    if (sending_ || running_)
        return;
    const int row = activeRow();
    // A row with an empty Address is not sent, and no status is shown.
    if (table_.fields(row).address.isEmpty())
        return;
    sending_ = true;
    (void)sendRow(row);
    finishSend();
}

void TfrmMessage::btnSendAllClick()
{
    if (sending_ || running_)
        return;
    sending_ = true;
    bool failed = false;
    // Stops at the first failing row; "Sending" then keeps that row's number instead of changing
    // to "Done".
    for (int row = 0; row < table_.rowCount() && !failed; ++row) {
        // Rows with empty Data are skipped, with no delay after them.
        if (table_.fields(row).data.isEmpty())
            continue;
        showSending(expert::kSendingMsg + QString::number(row + 1));
        failed = !sendRow(row);
        if (failed)
            break;
        grdData_->viewport()->repaint();
        // The row's delay in milliseconds, converted to the microseconds I2CDelay counts.
        context().delay->I2CDelay(expert::delayMs(table_.fields(row)) * 1000);
    }
    if (!failed)
        showSending(QStringLiteral("Done"));
    finishSend();
}

bool TfrmMessage::sequencePass()
{
    const std::optional<std::vector<int>> entries = expert::parseSequence(edtSequence_->text());
    if (!entries) {
        showStatus(panelMarkup(QStringLiteral("clRed"),
            QStringLiteral("Invalid sequence \"%1\"").arg(edtSequence_->text().toHtmlEscaped())));
        context().prompter->beep();
        return false;
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // Numbers past the last row, and 0, name no message: skipped like an empty one.
        const int row = (*entries)[i] - 1;
        if (row >= 0 && row < table_.rowCount() && !table_.fields(row).data.isEmpty()) {
            // A failed message ends the pass at once, and the remaining entries are not sent.
            if (!sendRow(row))
                return false;
            context().delay->I2CDelay(expert::delayMs(table_.fields(row)) * 1000);
        }
        // Counts sequence entries from 1, including the skipped ones.
        showSending(expert::kSendingMsg + QString::number(i + 1));
    }
    return true;
}

void TfrmMessage::btnSequenceClick()
{
    if (sending_ || running_)
        return;
    sending_ = true;
    (void)sequencePass();
    finishSend();
}

void TfrmMessage::btnSendContinuousClick()
{
    // The button's caption holds the run state: "Send Continuously" means no run is going.
    const bool start = btnSendContinuous_->text() == expert::kSendContinuously;
    btnSendContinuous_->setText(start ? expert::kStopSequencing : expert::kSendContinuously);
    // While a run goes on, a click only turns the caption; the run looks at it
    // after each pass.
    if (!start || running_)
        return;
    // A single send or pass is running, so the caption is put back and nothing starts.
    if (sending_) {
        btnSendContinuous_->setText(expert::kSendContinuously);
        return;
    }
    running_ = true;
    QPointer<TfrmMessage> self(this);
    do {
        if (!sequencePass()) {
            btnSendContinuous_->setText(expert::kSendContinuously);
            break;
        }
        // Lets a Stop click or a close reach the window between passes. Either one sets the
        // caption back to "Send Continuously", which ends the loop.
        QCoreApplication::processEvents();
        if (!self)
            return; // the window was destroyed while events were handled
    } while (btnSendContinuous_->text() == expert::kStopSequencing);
    running_ = false;
    if (closePending())
        QMetaObject::invokeMethod(
            this, [this] { (void)closeWindow(); }, Qt::QueuedConnection);
}

// ---- Trigger bars ----

void TfrmMessage::btnReadClick()
{
    if (context().adapter->GetTriggerIn() == 0)
        expert::paintLabel(lblTrigger_, QStringLiteral("Input State High"), expert::kGreen, Qt::white);
    else
        expert::paintLabel(lblTrigger_, QStringLiteral("Input State Low"), expert::kRed, Qt::white);
}

void TfrmMessage::btnTriggerHighClick()
{
    // The label shows the level that was set, not a level read back from the adapter.
    context().adapter->SetTriggerOut(1);
    showTriggerOut(1);
}

void TfrmMessage::btnTriggerLowClick()
{
    context().adapter->SetTriggerOut(0);
    showTriggerOut(0);
}

// ---- List editing ----

void TfrmMessage::btnAddRowClick()
{
    table_.insertAfter(activeRow());
    changed_ = true;
}

void TfrmMessage::btnDeleteRowClick()
{
    table_.removeMessage(activeRow());
    changed_ = true;
}

// The one list edit that leaves the changed flag as it is.
void TfrmMessage::btnClearRowClick()
{
    table_.clearMessage(activeRow());
}

void TfrmMessage::btnCopyClick()
{
    // Stores the row's fields by value, so later edits to the row do not change what is pasted.
    clipboard_ = table_.fields(activeRow());
    changed_ = true;
}

void TfrmMessage::btnPasteClick()
{
    // Nothing copied yet: nothing to paste, the row stays.
    if (!clipboard_)
        return;
    table_.setFields(activeRow(), *clipboard_);
    changed_ = true;
}

void TfrmMessage::btnCompressClick()
{
    table_.compact();
    changed_ = true;
}

// ---- Editors ----

void TfrmMessage::grdDataDblClick()
{
    // Opening the editor marks the list changed even if nothing is then edited.
    changed_ = true;
    showMessageEditor();
}

void TfrmMessage::showMessageEditor()
{
    if (!editor_) {
        editor_ = new TfrmEditor(this);
        // Edits come back by row id rather than by row number. A row that moved since the editor
        // opened still gets its edit, and a removed row (rowOfId below 0) gets none.
        connect(editor_, &TfrmEditor::rowEdited, this, [this](std::uint64_t id, const expert::MessageFields& fields) {
            if (const int row = table_.rowOfId(id); row >= 0)
                table_.setFields(row, fields);
        });
    }
    // Still open on another row: that row gets its edit before the editor moves on.
    if (editor_->isVisible())
        editor_->close();
    const int row = activeRow();
    editor_->FormShow(row + 1, table_.rowId(row), table_.fields(row));
}

void TfrmMessage::edtSequenceDblClick()
{
    if (!sequenceEditor_) {
        sequenceEditor_ = new TfrmSequenceEditor(*context().prompter, this);
        connect(sequenceEditor_, &TfrmSequenceEditor::sequenceEdited, this, [this](const QString& text) {
            // An unchanged text leaves the changed flag as it is.
            if (text == edtSequence_->text())
                return;
            edtSequence_->setText(text);
            changed_ = true;
        });
    }
    // An open Sequence Editor is brought to the front instead of being shown again with the
    // current text.
    if (sequenceEditor_->isVisible()) {
        sequenceEditor_->raise();
        sequenceEditor_->activateWindow();
        return;
    }
    sequenceEditor_->FormShow(edtSequence_->text());
}

void TfrmMessage::hideEditors()
{
    // Either editor may not exist yet; discard is called only on the ones already created.
    if (editor_)
        editor_->discard();
    if (sequenceEditor_)
        sequenceEditor_->discard();
}

} // namespace tw

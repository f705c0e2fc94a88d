// TfrmMessage's File actions: New, Open, Save As and Close, with the "Save
// changes?" questions. A save goes through a temporary file, so a failed write
// leaves the old file as it was.
#include "formats/file_io.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "formats/expert_file.h"
#include "tools/expert/expert_window.h"
#include "tools/expert/expert_window_texts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>

namespace tw {

namespace {

const QString kOpenFilter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");
const QString kSaveFilter = QStringLiteral("Text files (*.txt);;All files (*.*)");

} // namespace

// Returns None when nothing is unsaved or the save went through, Dropped when the user answered
// No, and Cancel for Cancel, a closed box or a save that did not happen; callers go on only when
// the answer is not Cancel.
TfrmMessage::Unsaved TfrmMessage::askSaveChanges(bool offerCancel)
{
    if (!changed_)
        return Unsaved::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // Open passes false and offers only Yes and No, but a Yes whose save is cancelled or fails
    // still comes back as Cancel and stops the open.
    if (offerCancel)
        buttons |= QMessageBox::Cancel;
    switch (context().prompter->ask(
        this, QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Save changes?"), buttons)) {
    case QMessageBox::Yes:
        // A save that was cancelled or failed keeps the list: nothing is lost.
        return saveAs() ? Unsaved::None : Unsaved::Cancel;
    case QMessageBox::No:
        return Unsaved::Dropped;
    default:
        return Unsaved::Cancel;
    }
}

// Returns true only after the whole file was written; only then are changed_ cleared and the title
// set to the file's name.
bool TfrmMessage::saveAs()
{
    const QString path = context().prompter->saveFileName(
        this, QStringLiteral("Save As"), folder_, kSaveFilter, QStringLiteral("txt"));
    if (path.isEmpty())
        return false;
    // Kept before the write, so after a failed write the next dialog still starts in the chosen
    // folder.
    folder_ = QFileInfo(path).absolutePath();
    const QByteArray bytes = expert::encodeLines(expert::expertFileLines(table_.messages(), sequence()));
    if (const FileResult written = saveWholeFile(path, bytes); !written.ok) {
        (void)context().prompter->ask(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("Cannot write %1\n%2").arg(path, written.error), QMessageBox::Ok);
        return false;
    }
    changed_ = false;
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

void TfrmMessage::openFile(const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    // A read or parse failure returns before anything is touched: the table, sequence, title and
    // changed_ stay as they were.
    if (!bytes) {
        (void)context().prompter->ask(this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("Cannot open %1\n%2").arg(path, error), QMessageBox::Ok);
        return;
    }
    const std::optional<expert::ExpertDocument> document = expert::parseExpertFile(expert::decodeLines(*bytes));
    if (!document) {
        context().status->ErrorMessage(Status::ExpertFileInvalid);
        return;
    }
    // The editors showed rows and a sequence that are gone now.
    hideEditors();
    table_.load(document->messages);
    // A file without a sequence leaves the sequence text already shown.
    if (document->sequence)
        edtSequence_->setText(*document->sequence);
    setActiveRow(0);
    setWindowTitle(QFileInfo(path).fileName());
    changed_ = false;
}

void TfrmMessage::btnOpenClick()
{
    if (askSaveChanges(false) == Unsaved::Cancel)
        return;
    const QString path = context().prompter->openFileName(this, QStringLiteral("Open data file"), folder_, kOpenFilter);
    if (path.isEmpty())
        return;
    folder_ = QFileInfo(path).absolutePath();
    openFile(path);
}

void TfrmMessage::btnSaveClick()
{
    (void)saveAs();
}

void TfrmMessage::btnNewClick()
{
    const Unsaved unsaved = askSaveChanges(true);
    if (unsaved == Unsaved::Cancel)
        return;
    hideEditors();
    table_.reset();
    setActiveRow(0);
    // A blank page belongs to no file.
    setWindowTitle(expert::kCaption);
    // After Dropped, changed_ keeps the value it had, which was true; only a successful save
    // clears it here.
    if (unsaved == Unsaved::None)
        changed_ = false;
}

void TfrmMessage::btnCloseClick()
{
    if (askSaveChanges(true) == Unsaved::Cancel)
        return;
    (void)closeWindow();
}

} // namespace tw

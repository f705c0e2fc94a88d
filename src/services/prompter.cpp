/*
 * Answers a window's questions with real Qt message boxes and file dialogs, and holds the helpers
 * every prompter shares. Each file dialog starts in the folder the window passes, or else in the
 * folder last used for the filter's first file type. A chosen path has its folder remembered under
 * its own extension before it is returned, and the typed dialogs also carry the filter entry the
 * user chose back through fileType.
 */
#include "services/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>

#include "services/progress_dialog.h"
#include "services/recent_folders.h"

namespace tw {

QMessageBox::StandardButton WidgetPrompter::ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec returns the clicked button as an int, which is cast back to the enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The dialogs start where a file of their type was last chosen, unless the
// window names a folder, and remember where the chosen file is.
namespace {

QString startFolder(const QString& folder, const QString& fileType)
{
    return folder.isEmpty() ? recentFolder(fileType) : folder;
}

// A cancelled dialog gives an empty path, which rememberFolderOf ignores, so cancelling remembers
// nothing.
QString remembered(const QString& path)
{
    rememberFolderOf(path);
    return path;
}

}  // namespace

QString WidgetPrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    return remembered(QFileDialog::getOpenFileName(parent, caption, startFolder(folder, firstFileType(filter)), filter));
}

QString WidgetPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, startFolder(folder, firstFileType(filter)), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog and an accepted one with no file both give the empty string that means
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return remembered(dialog.selectedFiles().constFirst());
}

void Prompter::plainMessage(QWidget* parent, const QString& text)
{
    (void)ask(parent, QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
}

void Prompter::conversionError(QWidget* parent, const QString& text)
{
    (void)ask(parent, QMessageBox::Critical, QStringLiteral("Error"),
              QStringLiteral("'%1' is not a valid integer value").arg(text), QMessageBox::Ok);
}

QString Prompter::suffixOfFileType(const QString& fileType)
{
    // Takes the text after the first "*." up to the first character that is not a letter, digit or
    // underscore: "hex files (*.hex)" gives "hex)" and then "hex"; no "*." gives an empty suffix.
    const qsizetype star = fileType.indexOf(QLatin1String("*."));
    if (star < 0)
        return {};
    QString suffix = fileType.mid(star + 2);
    const qsizetype end = suffix.indexOf(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    return end < 0 ? suffix : suffix.left(end);
}

QString WidgetPrompter::openFileOfType(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter, QString& fileType)
{
    // The start folder follows the type passed in when there is one, otherwise the filter's first
    // type.
    const QString type = fileType.isEmpty() ? firstFileType(filter) : firstFileType(fileType);
    return remembered(QFileDialog::getOpenFileName(parent, caption, startFolder(folder, type), filter, &fileType));
}

QString WidgetPrompter::saveFileOfType(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter, QString& fileType)
{
    const QString type = fileType.isEmpty() ? firstFileType(filter) : firstFileType(fileType);
    QFileDialog dialog(parent, caption, startFolder(folder, type), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Selecting first makes selectedNameFilter below, and so the default suffix, match the
    // starting type.
    if (!fileType.isEmpty())
        dialog.selectNameFilter(fileType);
    dialog.setDefaultSuffix(suffixOfFileType(dialog.selectedNameFilter()));
    // A name typed without an extension gets the one of the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& type) { dialog.setDefaultSuffix(suffixOfFileType(type)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // fileType is written only on acceptance, so a cancel leaves the caller's type as it was.
    fileType = dialog.selectedNameFilter();
    return remembered(dialog.selectedFiles().constFirst());
}

int WidgetPrompter::execModal(QDialog& dialog)
{
    return dialog.exec();
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}

std::unique_ptr<TransferProgress> WidgetPrompter::beginTransfer(QWidget* parent, const QString& caption)
{
    // The panel is only created here; it shows itself later, from advance.
    return std::make_unique<ProgressDialog>(parent, caption);
}

}  // namespace tw

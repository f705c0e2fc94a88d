/*
 * Carries out the Prompter calls with Qt's own dialogs: a message box, open and save file pickers,
 * a modal run of any dialog, and the system beep. Each call blocks until the user answers.
 */
#include "shell/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace tw {

QMessageBox::StandardButton WidgetPrompter::ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec() returns the clicked standard button as an int, and the cast hands it back as the enum
    // that ask promises.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString WidgetPrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString WidgetPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, const QString& defaultSuffix)
{
    // A dialog object is used here so that a default suffix can be set: with suffix "txt", typing
    // "board" gives "board.txt".
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancel, or an accept with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int WidgetPrompter::execModal(QDialog& dialog)
{
    return dialog.exec();
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}

}  // namespace tw

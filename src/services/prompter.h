#pragma once
// Modal questions, file dialogs and the beep, as windows ask for them. The
// program answers with real dialogs; tests answer from a script, so no test ever
// waits on a modal box.
#include <QMessageBox>
#include <QString>
#include <memory>

#include "services/transfer_progress.h"

class QDialog;
class QWidget;

namespace tw {

class Prompter {
public:
    virtual ~Prompter() = default;
    [[nodiscard]] virtual QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon,
                                                          const QString& caption, const QString& text,
                                                          QMessageBox::StandardButtons buttons) = 0;
    // An empty string: the user cancelled.
    [[nodiscard]] virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                               const QString& filter) = 0;
    [[nodiscard]] virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                               const QString& filter, const QString& defaultSuffix) = 0;
    // File dialogs whose chosen file type matters (a reader or writer per type).
    // fileType holds the filter entry to start with ("hex files (*.hex)") and
    // comes back as the one the user chose; the save dialog's default suffix
    // follows the chosen type.
    [[nodiscard]] virtual QString openFileOfType(QWidget* parent, const QString& caption, const QString& folder,
                                                 const QString& filter, QString& fileType)
    {
        Q_UNUSED(fileType);
        return openFileName(parent, caption, folder, filter);
    }
    [[nodiscard]] virtual QString saveFileOfType(QWidget* parent, const QString& caption, const QString& folder,
                                                 const QString& filter, QString& fileType)
    {
        return saveFileName(parent, caption, folder, filter, suffixOfFileType(fileType));
    }
    // "hex files (*.hex)" gives "hex".
    [[nodiscard]] static QString suffixOfFileType(const QString& fileType);
    // Shows a dialog modally; returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
    virtual void beep() = 0;
    // The progress panel of a long transfer, captioned as the window that runs
    // it; it goes away with the object.
    [[nodiscard]] virtual std::unique_ptr<TransferProgress> beginTransfer(QWidget* parent, const QString& caption) = 0;

    // A message with only an OK button.
    void inform(QWidget* parent, const QString& caption, const QString& text)
    {
        (void)ask(parent, QMessageBox::Information, caption, text, QMessageBox::Ok);
    }
    // A plain message: no icon, the program's name as its caption, an OK button.
    void plainMessage(QWidget* parent, const QString& text);
    // The box for a text that should hold a number and does not ("'' is not a
    // valid integer value").
    void conversionError(QWidget* parent, const QString& text);
};

class WidgetPrompter : public Prompter {
public:
    QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString openFileOfType(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                           QString& fileType) override;
    QString saveFileOfType(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                           QString& fileType) override;
    int execModal(QDialog& dialog) override;
    void beep() override;
    std::unique_ptr<TransferProgress> beginTransfer(QWidget* parent, const QString& caption) override;
};

}  // namespace tw

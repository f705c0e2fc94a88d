#pragma once
// Answers the questions and dialogs windows ask, from a script, and writes down
// what was asked; a test never waits on a modal box.
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

#include "services/prompter.h"

namespace tw::test {

class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    // Answers for ask(), in order; when none is left the first offered button of
    // Yes, Ok is given.
    std::deque<QMessageBox::StandardButton> answers;
    // Names given by the file dialogs, in order; "" means cancelled.
    std::deque<QString> files;
    // File types chosen in the dialogs that ask for one, in order; when none is
    // left the type the dialog started with stays.
    std::deque<QString> fileTypes;
    // Runs a modal dialog instead of exec(): fill it in, return its result.
    std::function<int(QDialog&)> onModal;

    std::vector<Asked> asked;
    QStringList modalTitles;
    QStringList fileCaptions;
    QStringList fileFolders;  // the folder or preset name each file dialog started with
    QStringList fileFilters;
    int beeps = 0;

    QMessageBox::StandardButton ask(QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons) override
    {
        asked.push_back({icon, caption, text, buttons});
        if (!answers.empty()) {
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        for (auto b : {QMessageBox::Yes, QMessageBox::Ok})
            if (buttons & b)
                return b;
        return QMessageBox::NoButton;
    }
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        return nextFile(caption);
    }
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&, const QString&) override
    {
        return nextFile(caption);
    }
    QString openFileOfType(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                           QString& fileType) override
    {
        return nextTypedFile(caption, folder, filter, fileType);
    }
    QString saveFileOfType(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                           QString& fileType) override
    {
        return nextTypedFile(caption, folder, filter, fileType);
    }
    int execModal(QDialog& dialog) override
    {
        modalTitles << dialog.windowTitle();
        return onModal ? onModal(dialog) : QDialog::Rejected;
    }
    void beep() override { ++beeps; }

private:
    QString nextTypedFile(const QString& caption, const QString& folder, const QString& filter, QString& fileType)
    {
        fileFolders << folder;
        fileFilters << filter;
        if (!fileTypes.empty()) {
            fileType = fileTypes.front();
            fileTypes.pop_front();
        }
        return nextFile(caption);
    }
    QString nextFile(const QString& caption)
    {
        fileCaptions << caption;
        if (files.empty())
            return {};
        QString name = files.front();
        files.pop_front();
        return name;
    }
};

}  // namespace tw::test

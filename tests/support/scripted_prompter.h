#pragma once
// Answers the questions and dialogs windows ask, from a script, and writes down
// what was asked; a test never waits on a modal box.
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "services/prompter.h"

namespace tw::test {

// A transfer's progress as a test sees it: every stage and every advance are
// written down, and Cancel is pressed from the script.
struct ScriptedTransfer {
    struct Stage {
        QString name;
        int total = 0;              // as the last advance gave it
        std::vector<int> advances;  // done, at every advance
    };
    QString caption;
    std::vector<Stage> stages;
    bool cancelled = false;
    bool open = true;  // until the window is done with it
};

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

    // Runs at every advance of a transfer, with the stage and the bytes done: a
    // test presses Cancel from here (return true) or tries what a user might try
    // while the transfer runs.
    std::function<bool(const ScriptedTransfer& transfer, int done)> onAdvance;
    // Every transfer begun, oldest first.
    std::vector<std::shared_ptr<ScriptedTransfer>> transfers;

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
    std::unique_ptr<TransferProgress> beginTransfer(QWidget*, const QString& caption) override
    {
        auto transfer = std::make_shared<ScriptedTransfer>();
        transfer->caption = caption;
        transfers.push_back(transfer);
        return std::make_unique<Progress>(transfer, onAdvance);
    }

private:
    class Progress : public TransferProgress {
    public:
        Progress(std::shared_ptr<ScriptedTransfer> transfer,
                 const std::function<bool(const ScriptedTransfer&, int)>& onAdvance)
            : transfer_(std::move(transfer)), onAdvance_(onAdvance)
        {
        }
        ~Progress() override { transfer_->open = false; }
        void beginStage(const QString& stage) override { transfer_->stages.push_back({stage, 0, {}}); }
        void advance(int done, int total) override
        {
            if (transfer_->stages.empty())
                qFatal("an advance before any stage");
            transfer_->stages.back().total = total;
            transfer_->stages.back().advances.push_back(done);
            if (onAdvance_ && onAdvance_(*transfer_, done))
                transfer_->cancelled = true;
        }
        bool cancelRequested() const override { return transfer_->cancelled; }

    private:
        std::shared_ptr<ScriptedTransfer> transfer_;
        const std::function<bool(const ScriptedTransfer&, int)>& onAdvance_;
    };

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

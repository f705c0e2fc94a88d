#pragma once
// The program's transfer progress panel: the stage, a bar, the bytes done of
// the total, the time left, and Cancel. It is modal to the whole program, and it
// shows itself only once a transfer has run for a moment, so a short one does
// not flash a window. Its texts change at most every 50 ms and at the end of a
// stage, so a transfer of small pages does not spend its time painting.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

#include "services/transfer_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw {

class ProgressDialog : public QDialog, public TransferProgress {
    Q_OBJECT
public:
    // Milliseconds since some fixed moment; tests pass their own.
    using Clock = std::function<qint64()>;
    ProgressDialog(QWidget* parent, const QString& caption, Clock clock = {});
    ~ProgressDialog() override;

    // How long a transfer runs before the panel shows itself.
    static constexpr qint64 kShowAfterMs = 400;
    // The shortest time between two updates of the texts and the bar.
    static constexpr qint64 kUpdateEveryMs = 50;

    void beginStage(const QString& stage) override;
    void advance(int done, int total) override;
    [[nodiscard]] bool cancelRequested() const override { return cancelled_; }

public slots:
    // Escape and the close box ask for the cancel too; the panel goes when the
    // transfer has stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cancel();
    void showTexts();

    Clock clock_;
    QLabel* lblStage_;
    QProgressBar* bar_;
    QLabel* lblBytes_;
    QLabel* lblTimeLeft_;
    QPushButton* btnCancel_;
    qint64 started_ = 0;       // of the transfer
    qint64 stageStarted_ = 0;  // of the stage: the pace is the stage's own
    qint64 shown_ = -1;        // when the texts were last updated
    int total_ = 0;
    int done_ = 0;
    bool cancelled_ = false;
    bool busyCursor_ = false;  // the transfer's hourglass turned into the busy arrow
};

}  // namespace tw

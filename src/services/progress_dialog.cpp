/*
 * Implements the panel's timing with one clock, its own elapsed timer unless one is passed, which
 * stamps the transfer's start, each stage's start and the last text update. advance compares those
 * stamps to decide whether to show the panel and whether to refresh the texts. Cancel, Escape and
 * the close box all only set the flag that cancelRequested reports, and the dialog never closes
 * itself, so its owner ends it by destroying it. The destructor turns the busy arrow back into the
 * hourglass only if showEvent changed it.
 */
#include "services/progress_dialog.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

ProgressDialog::ProgressDialog(QWidget* parent, const QString& caption, Clock clock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      clock_(std::move(clock))
{
    // The shared pointer keeps the timer alive for as long as any copy of clock_ exists, and
    // timing starts here, so started_ below is close to zero.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    setObjectName(QStringLiteral("frmTransferProgress"));
    setWindowTitle(caption);
    // Nothing but this panel takes input while the transfer runs.
    setWindowModality(Qt::ApplicationModal);

    lblStage_ = new QLabel(this);
    lblStage_->setObjectName(QStringLiteral("lblStage"));
    QFont bold = lblStage_->font();
    bold.setBold(true);
    lblStage_->setFont(bold);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("barProgress"));
    // The bar is 48 widths of an 'x' in its font, so it grows with the font.
    bar_->setMinimumWidth(bar_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    lblBytes_ = new QLabel(this);
    lblBytes_->setObjectName(QStringLiteral("lblBytes"));
    lblTimeLeft_ = new QLabel(this);
    lblTimeLeft_->setObjectName(QStringLiteral("lblTimeLeft"));
    lblTimeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // Without auto-default, Cancel does not become the default button when it has focus, so Enter
    // alone does not cancel.
    btnCancel_->setAutoDefault(false);
    connect(btnCancel_, &QPushButton::clicked, this, &ProgressDialog::cancel);

    auto* counts = new QHBoxLayout;
    counts->addWidget(lblBytes_);
    counts->addStretch(1);
    counts->addWidget(lblTimeLeft_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStage_);
    layout->addWidget(bar_);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    started_ = clock_();
}

ProgressDialog::~ProgressDialog()
{
    // The cursor is put back only when showEvent changed it and an override cursor is still set.
    if (busyCursor_ && QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    // Over the panel the hourglass of the transfer would say that Cancel cannot
    // be clicked: while the panel is up it is the arrow with the hourglass.
    if (const QCursor* cursor = QApplication::overrideCursor(); cursor && cursor->shape() == Qt::WaitCursor) {
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    QDialog::showEvent(event);
}

void ProgressDialog::beginStage(const QString& stage)
{
    lblStage_->setText(stage);
    total_ = 0;
    done_ = 0;
    stageStarted_ = clock_();
    showTexts();
}

void ProgressDialog::advance(int done, int total)
{
    // A negative total counts as zero and done is clamped into 0..total, so advance(700, 512)
    // shows 512 of 512.
    total_ = std::max(total, 0);
    done_ = std::clamp(done, 0, total_);
    const qint64 now = clock_();
    // The 400 ms count from construction, not from the stage, and a transfer that ends sooner
    // never shows the panel.
    if (!isVisible() && now - started_ >= kShowAfterMs)
        show();
    // Between stage ends, calls 10, 30 and 60 ms after the last update refresh only at 60; a call
    // with done equal to total always refreshes.
    if (done_ == total_ || shown_ < 0 || now - shown_ >= kUpdateEveryMs)
        showTexts();
}

void ProgressDialog::showTexts()
{
    const qint64 now = clock_();
    shown_ = now;
    // A total of zero gives the range 0..1 at value 0, rather than 0..0, which a QProgressBar
    // draws as a busy bar.
    bar_->setRange(0, std::max(total_, 1));
    bar_->setValue(done_);
    lblBytes_->setText(total_ > 0 ? QStringLiteral("%1 of %2 bytes").arg(done_).arg(total_) : QString());
    // After a cancel the label keeps saying "Cancelling...".
    if (!cancelled_)
        lblTimeLeft_->setText(timeLeftText(now - stageStarted_, done_, total_));
}

void ProgressDialog::cancel()
{
    cancelled_ = true;
    // Nothing clears cancelled_ again, not even beginStage, so a cancel holds for the rest of the
    // transfer.
    btnCancel_->setEnabled(false);
    lblTimeLeft_->setText(QStringLiteral("Cancelling..."));
}

void ProgressDialog::reject()
{
    // Escape and the close box reach here instead of closing the dialog.
    cancel();
}

}  // namespace tw

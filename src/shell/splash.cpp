/*
 * Builds the Quick Start window: a read-only, fixed-width text of the steps above a check box. The
 * check box stores, in QSettings under one key, whether the window opens at start. The static
 * getter and setter use that key without needing a window, so the setting can be read before one
 * is created.
 */
#include "shell/splash.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace tw {

namespace {
const QString kShowKey = QStringLiteral("ShowQuickStart");
}

QString TfrmSplash::quickStartText()
{
    return QStringLiteral(
        "Step 1: Read the Tarnwick Hardware and Software User's \n"
        "Manuals.\n"
        "\n"
        "Step 2: The Tarnwick software checks all the available \n"
        "parallel ports to determine if the Tarnwick hardware is \n"
        "available. If not detected, check if it has been properly \n"
        "inserted into a parallel port.\n"
        "\n"
        "Step 3:  If necessary, adjust the I²C operating frequency in \n"
        "the Options Menu.\n"
        "\n"
        "Step 4:  Select a device, or create your own I²C device using \n"
        "the Universal, Expert, or User Defined selections, from the \n"
        "Device Menu.");
}

bool TfrmSplash::ShowQuickStart()
{
    // A missing key reads as true, so on a first run the window is shown.
    return QSettings().value(kShowKey, true).toBool();
}

void TfrmSplash::setShowQuickStart(bool show)
{
    QSettings().setValue(kShowKey, show);
}

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarnwick Quick Start "));

    memSplash_ = new QPlainTextEdit(quickStartText(), this);
    memSplash_->setObjectName(QStringLiteral("memSplash"));
    memSplash_->setReadOnly(true);
    memSplash_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memSplash_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(memSplash_->font());
    // Wrapping is off, so the text gets room for about 64 wide characters across and 16 lines down
    // in the fixed font.
    memSplash_->setMinimumSize(metrics.horizontalAdvance(QString(64, QLatin1Char('M'))), metrics.lineSpacing() * 16);

    chbShow_ = new QCheckBox(QStringLiteral("Open each time Tarnwick starts"), this);
    chbShow_->setObjectName(QStringLiteral("chbShow"));
    // Starts checked whatever the stored value is; the setting changes only when the user clicks
    // the box.
    chbShow_->setChecked(true);
    connect(chbShow_, &QCheckBox::clicked, this, [](bool checked) { setShowQuickStart(checked); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memSplash_);
    layout->addWidget(chbShow_);
}

void TfrmSplash::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The window sits in the frame's area: its frame is what closes.
        if (parentWidget())
            parentWidget()->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tw

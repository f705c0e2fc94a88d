/*
 * Builds and runs the Message Editor tool window. FormShow fills the controls from one row through
 * expert::editorContent and remembers that row's identity. Closing the window, by its Close button
 * or its close box, emits rowEdited with that identity and the row that result() rebuilds from the
 * controls, while discard() hides it without emitting anything. Event filters limit the address to
 * hex keys, complete it on focus-out, and let Escape in the delay field bring back the value it
 * had when it took the focus. The Number of Bytes spin box sets how many token cells the write
 * grid has.
 */
#include "tools/expert/message_editor.h"

#include "tools/expert/cell_row_grid.h"
#include "tools/expert/editor_rules.h"
#include "widgets/device_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace tw {

namespace {

// Four digits match the delay validator's upper bound of 9999.
constexpr int kDelayDigits = 4;

// The same hex key test guards the address field and the write grid's cells.
bool hexKey(const QKeyEvent& key)
{
    return DeviceWindow::keyPassesHexFilter(key.key(), key.text(), key.modifiers());
}

// The label is made on the buddy's parent, and its mnemonic moves the focus to the buddy.
QLabel* caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfrmEditor::TfrmEditor(QWidget* owner)
    : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("TfrmEditor"));
    setWindowTitle(QStringLiteral("Message Editor"));
    buildLayout();
}

QPushButton* TfrmEditor::tokenButton(const char* name, const QString& caption, const QString& token)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // The token is captured by value, so each button puts in its own token.
    connect(button, &QPushButton::clicked, this, [this, token] { insertToken(token); });
    return button;
}

void TfrmEditor::buildLayout()
{
    auto* root = new QVBoxLayout(this);

    edtAddress_ = new QLineEdit(QString::fromLatin1(expert::kDefaultAddress), this);
    edtAddress_->setObjectName(QStringLiteral("edtAddress"));
    // Two characters: one byte in hex.
    edtAddress_->setMaxLength(2);
    edtAddress_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    edtAddress_->installEventFilter(this);
    // textEdited fires only for user edits, so the setText here does not call this again. The
    // cursor is put back because setText moves it to the end: typing "a" between "1" and "b" gives
    // "1AB" with the cursor still after the A.
    connect(edtAddress_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = edtAddress_->cursorPosition();
        edtAddress_->setText(text.toUpper());
        edtAddress_->setCursorPosition(cursor);
    });

    cmbRW_ = new QComboBox(this);
    cmbRW_->setObjectName(QStringLiteral("cmbRW"));
    cmbRW_->addItems({ QStringLiteral("Write"), QStringLiteral("Read") });
    cmbStop_ = new QComboBox(this);
    cmbStop_->setObjectName(QStringLiteral("cmbStop"));
    cmbStop_->addItems({ QStringLiteral("Yes"), QStringLiteral("No") });

    spnBytes_ = new QSpinBox(this);
    spnBytes_->setObjectName(QStringLiteral("spnBytes"));
    // FormShow may raise the maximum for a row that already holds more tokens.
    spnBytes_->setRange(0, expert::kTokenCellsMax);
    spnBytes_->setValue(1);
    // The arrows set the number; typing one in is not offered.
    if (auto* text = spnBytes_->findChild<QLineEdit*>())
        text->setReadOnly(true);
    connect(spnBytes_, &QSpinBox::valueChanged, this, &TfrmEditor::spnBytesChange);

    edtDelay_ = new QLineEdit(QStringLiteral("0"), this);
    edtDelay_->setObjectName(QStringLiteral("edtDelay"));
    edtDelay_->setMaxLength(kDelayDigits);
    // Together with the length of four this keeps a typed delay within 0 to 9999.
    edtDelay_->setValidator(new QIntValidator(0, 9999, edtDelay_));
    edtDelay_->setAlignment(Qt::AlignRight);
    edtDelay_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    edtDelay_->installEventFilter(this);

    auto* fields = new QGridLayout;
    const std::array<std::pair<QString, QWidget*>, 5> top { { { QStringLiteral("Address"), edtAddress_ },
        { QStringLiteral("Read/Write"), cmbRW_ }, { QStringLiteral("Stop?"), cmbStop_ },
        { QStringLiteral("Number of Bytes"), spnBytes_ }, { QStringLiteral("Delay After Message"), edtDelay_ } } };
    // Each caption goes in row 0 above its control in row 1; the empty column after the last one
    // takes the spare width, so the fields stay packed on the left.
    for (int i = 0; i < static_cast<int>(top.size()); ++i) {
        fields->addWidget(caption(top[i].first, top[i].second), 0, i);
        fields->addWidget(top[i].second, 1, i, Qt::AlignLeft);
    }
    fields->setColumnStretch(static_cast<int>(top.size()), 1);
    root->addLayout(fields);

    auto* grbWrite = new QGroupBox(QStringLiteral("Write Message"), this);
    grbWrite->setObjectName(QStringLiteral("grbWriteMessage"));
    auto* writeLayout = new QVBoxLayout(grbWrite);
    grdWrite_ = new CellRowGrid(QStringLiteral("grdWrite"), 1, grbWrite);
    // Cells take only hex keys and complete their text on Tab through the shared editor rules.
    grdWrite_->setKeyFilter(hexKey);
    grdWrite_->setTabCompletion(&expert::completeCellOnTab);
    writeLayout->addWidget(grdWrite_);
    root->addWidget(grbWrite);

    auto* buttons = new QHBoxLayout;
    auto* grbTriggers = new QGroupBox(QStringLiteral("Insert Triggers"), this);
    grbTriggers->setObjectName(QStringLiteral("grbTriggers"));
    auto* triggers = new QGridLayout(grbTriggers);
    triggers->addWidget(tokenButton("btnTrigHigh", QStringLiteral("Trigger High (TH)"), QStringLiteral("TH")), 0, 0);
    triggers->addWidget(tokenButton("btnTrigLow", QStringLiteral("Trigger Low (TL)"), QStringLiteral("TL")), 0, 1);
    triggers->addWidget(tokenButton("btnPulseHigh", QStringLiteral("Pulse High (PH)"), QStringLiteral("PH")), 1, 0);
    triggers->addWidget(tokenButton("btnPulseLow", QStringLiteral("Pulse Low (PL)"), QStringLiteral("PL")), 1, 1);
    grbTriggers->setVisible(true);
    buttons->addWidget(grbTriggers);

    auto* grbRestart = new QGroupBox(QStringLiteral("Insert Restart"), this);
    grbRestart->setObjectName(QStringLiteral("grbRestart"));
    auto* restart = new QVBoxLayout(grbRestart);
    restart->addWidget(tokenButton("btnRestart", QStringLiteral("Restart (ST)"), QStringLiteral("ST")));
    auto* note = new QLabel(
        QStringLiteral("Note:  only a write may be used after a restart...a Read is not allowed"), grbRestart);
    note->setObjectName(QStringLiteral("lblRestartNote"));
    note->setWordWrap(true);
    restart->addWidget(note);
    buttons->addWidget(grbRestart, 1);

    auto* grbClose = new QGroupBox(QStringLiteral("Close the Editor"), this);
    grbClose->setObjectName(QStringLiteral("grbClose"));
    auto* closeLayout = new QVBoxLayout(grbClose);
    auto* btnClose = new QPushButton(QStringLiteral("Close"), grbClose);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmEditor::btnCloseClick);
    closeLayout->addWidget(btnClose);
    closeLayout->addStretch(1);
    buttons->addWidget(grbClose);
    root->addLayout(buttons);

    edtNotes_ = new QLineEdit(this);
    edtNotes_->setObjectName(QStringLiteral("edtNotes"));
    // A "/" marks a comment line in the data file, so a note with one would take
    // its whole message with it the next time the file is read.
    setHint(edtNotes_, QStringLiteral("Notes are kept with the message in the data file; \"/\" cannot be used"));
    // Removes every "/" and moves the cursor left by the number removed before it: pasting so that
    // the text reads "ab/c" with the cursor after the "/" (position 3) gives "abc" with the cursor
    // at 2, after the "b".
    connect(edtNotes_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.contains(QLatin1Char('/')))
            return;
        const int cursor = edtNotes_->cursorPosition()
            - static_cast<int>(text.left(edtNotes_->cursorPosition()).count(QLatin1Char('/')));
        edtNotes_->setText(QString(text).remove(QLatin1Char('/')));
        edtNotes_->setCursorPosition(cursor);
    });
    root->addWidget(caption(QStringLiteral("Enter User Notes here:"), edtNotes_));
    root->addWidget(edtNotes_);

    // 720 px wide; the height is the height the layout needs.
    resize(720, sizeHint().height());
}

void TfrmEditor::FormShow(int number, std::uint64_t rowId, const expert::MessageFields& row)
{
    rowId_ = rowId;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(number));
    const expert::EditorContent content = expert::editorContent(row);
    edtAddress_->setText(content.address);
    // Index 0 is Write and 1 is Read, the order of addItems.
    cmbRW_->setCurrentIndex(content.write ? 0 : 1);
    // A hand-written row may hold more tokens than the editor offers: they stay.
    spnBytes_->setMaximum(std::max(expert::kTokenCellsMax, content.count));
    // The maximum is raised first, or a count above kTokenCellsMax would be clamped here.
    spnBytes_->setValue(content.count);
    // Called even though setValue drives spnBytesChange, because valueChanged does not fire when
    // the count equals the old value.
    grdWrite_->setCellCount(content.count);
    // Cells past those the row supplies stay empty.
    grdWrite_->clearCells();
    for (int i = 0; i < content.cells.size(); ++i)
        grdWrite_->setCell(i, content.cells.at(i));
    grdWrite_->setCurrentCell(0, 0);
    cmbStop_->setCurrentIndex(content.stop ? 0 : 1);
    // Raised for a longer delay from a file, because setText would otherwise cut it to four
    // characters.
    edtDelay_->setMaxLength(std::max(kDelayDigits, static_cast<int>(content.delay.size())));
    edtDelay_->setText(content.delay);
    // Escape before the field is ever focused restores the loaded delay.
    delayBeforeEdit_ = content.delay;
    edtNotes_->setText(content.notes);
    // raise and activateWindow bring the editor to the front when it was already open for another
    // row.
    show();
    raise();
    activateWindow();
}

expert::MessageFields TfrmEditor::result() const
{
    expert::MessageFields row;
    // The close box leaves the address field without its exit: completed here too.
    row.address = expert::completeAddress(edtAddress_->text());
    // Direction and stop are stored as the combo boxes' texts: "Write" or "Read", "Yes" or "No".
    row.rw = cmbRW_->currentText();
    row.data = expert::dataFromCells(grdWrite_->cells(), spnBytes_->value());
    row.stop = cmbStop_->currentText();
    // toLongLong gives 0 for empty or unreadable text, so an empty field stores "0", and leading
    // zeros are dropped: "0050" becomes "50".
    row.delay = QString::number(edtDelay_->text().toLongLong());
    row.notes = edtNotes_->text();
    return row;
}

void TfrmEditor::discard()
{
    hide();
}

void TfrmEditor::btnCloseClick()
{
    close();
}

void TfrmEditor::spnBytesChange(int count)
{
    grdWrite_->setCellCount(count);
}

void TfrmEditor::insertToken(const QString& token)
{
    grdWrite_->setCell(grdWrite_->currentCell(), token);
}

void TfrmEditor::closeEvent(QCloseEvent* event)
{
    // Emitted on every close, before the window hides; discard() hides without a close event, so
    // it sends nothing.
    emit rowEdited(rowId_, result());
    QWidget::closeEvent(event);
}

bool TfrmEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtAddress_) {
        // Returning true swallows a key that is not a hex key before the field sees it.
        if (event->type() == QEvent::KeyPress && !hexKey(*static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusOut)
            edtAddress_->setText(expert::completeAddress(edtAddress_->text()));
    } else if (watched == edtDelay_) {
        if (event->type() == QEvent::FocusIn)
            delayBeforeEdit_ = edtDelay_->text();
        // The Escape key is consumed here and goes no further.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            edtDelay_->setText(delayBeforeEdit_);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw

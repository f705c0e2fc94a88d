/*
 * Builds and runs the Universal window: five message rows, each with a START box, an address box,
 * a direction box and 23 cell boxes, plus a Send group and a sequencer. Key presses in the boxes
 * go through keyDown() to the text rules in universal_body. applyEdit() shows each rule's result
 * through Display() and showBoxes(), and Data() and message() read the boxes back into a body when
 * it is sent or saved. Sending calls universal::send() on the context's adapter and shows any body
 * read back. The sequencer sends messages by number with a delay between them, and the busy flags,
 * closePending() and closeWhenIdle() hold a close back until a run has unwound.
 */
#include "tools/universal/universal_window.h"

#include "formats/file_io.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QValidator>
#include <QVBoxLayout>

#include "formats/file_io.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "tools/universal/universal_body.h"
#include "widgets/busy_guard.h"
#include "widgets/status_panels.h"

namespace tw {

namespace {

using universal::kCellBoxes;

const QString kRowHint = QStringLiteral("Enter two digit hex number, or press 'INS','DEL',or 'S' key");
const QString kFilter = QStringLiteral("Mem files (*.mem);;All files (*.*)");

// Shows what is typed in upper case.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Every input is accepted; the validator only turns it to upper case as it is typed.
        input = input.toUpper();
        return Acceptable;
    }
};

QLineEdit* makeBox(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(2);
    box->setValidator(new UpperCase(box));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 4);
    setHint(box, hint);
    return box;
}

// Gauge steps before it wraps back to empty: 300 with no delay, 200 up to 100 ms, 100 up to 200
// ms, 50 up to 300 ms and 10 above that. Slower runs therefore fill the gauge in fewer messages.
int progressScale(int delay)
{
    if (delay == 0)
        return 300;
    if (delay <= 100)
        return 200;
    if (delay <= 200)
        return 100;
    if (delay <= 300)
        return 50;
    return 10;
}

}  // namespace

TfrmUniversal::TfrmUniversal(AppContext& context) : DeviceWindow(context)
{
    setWindowTitle(QStringLiteral("Universal I²C Control"));
    // Waits ms milliseconds while still handling events about every millisecond, so a Stop click
    // or a close request is seen during the pause between messages.
    LoopDelay = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    };
    buildLayout();
    connect(addFileMenuItem("mnuOpen", QStringLiteral("Open")), &QAction::triggered, this,
            &TfrmUniversal::mnuOpenClick);
    connect(addFileMenuItem("mnuSaveAs", QStringLiteral("Save As...")), &QAction::triggered, this,
            &TfrmUniversal::mnuSaveAsClick);
    // Focus entering any box of a row makes that row the active message and relabels the Send
    // group.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (int g = 1; g <= 5; ++g)
            if (now && rows_[static_cast<std::size_t>(g - 1)].group->isAncestorOf(now))
                setActiveMessage(g);
    });
}

void TfrmUniversal::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    for (int g = 1; g <= 5; ++g)
        layout->addWidget(buildRow(g));

    grbSend_ = new QGroupBox(QStringLiteral("Send Message 1"), this);
    grbSend_->setObjectName(QStringLiteral("grbSend"));
    btnSend_ = new QPushButton(QStringLiteral("Sen&d"), grbSend_);
    btnSend_->setObjectName(QStringLiteral("btnSend"));
    setHint(btnSend_, QStringLiteral("Transmit active dataset"));
    (new QHBoxLayout(grbSend_))->addWidget(btnSend_);
    connect(btnSend_, &QPushButton::clicked, this, &TfrmUniversal::btnSendClick);

    auto* grbSequencer = new QGroupBox(QStringLiteral("Sequencer"), this);
    grbSequencer->setObjectName(QStringLiteral("grbSequencer"));
    auto button = [grbSequencer](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, grbSequencer);
        b->setObjectName(QString::fromLatin1(name));
        setHint(b, hint);
        return b;
    };
    btnSingle_ = button("btnSingle", QStringLiteral("Single"),
                        QStringLiteral("Press \"Single\" button to send sequence of messages"));
    btnRepeat_ = button("btnRepeat", QStringLiteral("Repeat"), QStringLiteral("Repeatedly send I²C messages"));
    btnStop_ = button("btnStop", QStringLiteral("Stop"),
                      QStringLiteral("Press the \"Stop\" button to end I²C transmissions."));
    connect(btnSingle_, &QPushButton::clicked, this, &TfrmUniversal::btnSingleClick);
    connect(btnRepeat_, &QPushButton::clicked, this, &TfrmUniversal::btnRepeatClick);
    connect(btnStop_, &QPushButton::clicked, this, &TfrmUniversal::btnStopClick);
    gauge_ = new QProgressBar(grbSequencer);
    gauge_->setObjectName(QStringLiteral("gauge"));
    gauge_->setTextVisible(false);
    gauge_->setFixedWidth(160);
    gauge_->hide();
    // The default sequence sends each message twice; the box takes at most 10 characters.
    edtSequence_ = new QLineEdit(QStringLiteral("1234512345"), grbSequencer);
    edtSequence_->setObjectName(QStringLiteral("edtSequence"));
    edtSequence_->setMaxLength(10);
    edtSequence_->setFixedWidth(edtSequence_->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 8);
    setHint(edtSequence_, QStringLiteral("Sequence of 10 digits or less (use numbers 1 - 5)"));
    spnDelay_ = new QSpinBox(grbSequencer);
    spnDelay_->setObjectName(QStringLiteral("spnDelay"));
    spnDelay_->setRange(0, 1000);
    spnDelay_->setFixedWidth(spnDelay_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    // The arrows change it; typing does not.
    if (auto* edit = spnDelay_->findChild<QLineEdit*>())
        edit->setReadOnly(true);

    auto* sequencer = new QHBoxLayout(grbSequencer);
    sequencer->addWidget(btnSingle_);
    sequencer->addWidget(btnRepeat_);
    sequencer->addWidget(btnStop_);
    sequencer->addWidget(gauge_);
    sequencer->addWidget(new QLabel(QStringLiteral("Sequence"), grbSequencer));
    sequencer->addWidget(edtSequence_);
    sequencer->addWidget(new QLabel(QStringLiteral("Delay (ms)"), grbSequencer));
    sequencer->addWidget(spnDelay_);
    sequencer->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(grbSend_);
    bottom->addWidget(grbSequencer, 1);
    layout->addLayout(bottom);
    layout->addStretch(1);
}

QGroupBox* TfrmUniversal::buildRow(int g)
{
    Row& row = rows_[static_cast<std::size_t>(g - 1)];
    row.group = new QGroupBox(QStringLiteral("Message &%1").arg(g), this);
    row.group->setObjectName(QStringLiteral("grbData%1").arg(g));
    setHint(row.group, kRowHint);
    auto* line = new QHBoxLayout(row.group);
    line->setSpacing(2);

    row.start = makeBox(QStringLiteral("edtStart%1").arg(g), QStringLiteral("S "),
                        QStringLiteral("The Start condition is read only"), row.group);
    row.address = makeBox(QStringLiteral("edtAdrs%1").arg(g), QStringLiteral("A0"),
                          QStringLiteral("I²C address is a two digit hex number"), row.group);
    row.direction = makeBox(QStringLiteral("edtRW%1").arg(g), QStringLiteral("W "),
                            QStringLiteral("Read/write bit.  Press <R> or <W> key to change."), row.group);
    row.direction->setReadOnly(true);  // only R and W change it
    line->addWidget(row.start);
    line->addWidget(row.address);
    line->addWidget(row.direction);
    line->addSpacing(6);

    const QStringList initial = universal::split(universal::initialBody());
    for (int k = 0; k < kCellBoxes; ++k) {
        const bool last = k == kCellBoxes - 1;
        // Object names run from edt11 to edt523: the message number, then the box number counted
        // from 1.
        QLineEdit* cell = makeBox(QStringLiteral("edt%1%2").arg(g).arg(k + 1), initial[k],
                                  last ? QStringLiteral("Stop condition.  This is a read-only box.") : kRowHint,
                                  row.group);
        row.cells[static_cast<std::size_t>(k)] = cell;
        line->addWidget(cell);
        connect(cell, &QLineEdit::textChanged, this, [this, g, k] { cellChanged(g, k); });
        // The filter sees key presses and focus loss for the cells. The address and direction
        // boxes get it below, but the START box does not.
        cell->installEventFilter(this);
    }
    line->addStretch(1);
    row.address->installEventFilter(this);
    row.direction->installEventFilter(this);
    // Typing the second address digit clears bit 0 and selects the text, so "A1" becomes "A0". The
    // setText call runs this handler again, and that second pass finds nothing to change. The
    // handler does nothing while showBoxes() is filling the boxes.
    connect(row.address, &QLineEdit::textChanged, this, [this, g](const QString& text) {
        if (displaying_ || text.size() != 2)
            return;
        QLineEdit* box = rows_[static_cast<std::size_t>(g - 1)].address;
        const QString fixed = universal::writeAddress(text);
        if (fixed != text)
            box->setText(fixed);
        box->selectAll();
    });
    // Display splits the body into the cell boxes and styles them; the address and direction boxes
    // keep their defaults.
    row.body = universal::initialBody();
    Display(g, row.body);
    return row.group;
}

void TfrmUniversal::FormCreate()
{
    // Each row's body is read back from its boxes, so row.body matches what is shown.
    setActiveMessage(1);
    for (int g = 1; g <= 5; ++g)
        Data(g);
}

void TfrmUniversal::setActiveMessage(int g)
{
    active_ = g;
    grbSend_->setTitle(QStringLiteral("Send Message %1").arg(g));
}

QStringList TfrmUniversal::cellTexts(int g) const
{
    QStringList texts;
    for (QLineEdit* cell : rows_[static_cast<std::size_t>(g - 1)].cells)
        texts << cell->text();
    return texts;
}

QString TfrmUniversal::Data(int g)
{
    Row& row = rows_[static_cast<std::size_t>(g - 1)];
    // capture() cuts the joined texts to 46 characters; empty hidden boxes add nothing to the
    // body.
    row.body = universal::capture(cellTexts(g));
    return row.body;
}

universal::Message TfrmUniversal::message(int g)
{
    const Row& row = rows_[static_cast<std::size_t>(g - 1)];
    // Data() also refreshes row.body as a side effect.
    return {row.address->text(), row.direction->text(), Data(g)};
}

void TfrmUniversal::styleBox(QLineEdit* box)
{
    // Boxes past the end of the body are empty and hidden, so a row shows exactly its cells up to
    // "P".
    box->setVisible(!box->text().isEmpty());
    // The direction box is never typed into (R and W change it): read-only and
    // red like the other boxes that hold no typed value.
    const bool direction = box->objectName().startsWith(QStringLiteral("edtRW"));
    const bool marker = direction || universal::isMarker(box->text());
    box->setReadOnly(marker);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, marker ? colourByName(QStringLiteral("clRed")) : palette().color(QPalette::Text));
    box->setPalette(p);
}

void TfrmUniversal::Display(int g, const QString& body)
{
    Row& row = rows_[static_cast<std::size_t>(g - 1)];
    row.body = body.left(universal::kMaxBody);
    showBoxes(g, universal::split(row.body));
}

void TfrmUniversal::showBoxes(int g, const QStringList& texts)
{
    Row& row = rows_[static_cast<std::size_t>(g - 1)];
    // displaying_ makes cellChanged and the address handler ignore the setText calls below, so a
    // displayed triplet address is not rewritten or selected.
    displaying_ = true;
    for (int k = 0; k < kCellBoxes; ++k)
        row.cells[static_cast<std::size_t>(k)]->setText(texts.value(k));
    displaying_ = false;
    // The START, address and direction boxes are restyled too. The START box holds "S ", so it
    // becomes read-only and red.
    for (QLineEdit* box : {row.start, row.address, row.direction})
        styleBox(box);
    for (QLineEdit* cell : row.cells)
        styleBox(cell);
}

// Only the 23 cell boxes of each row are found; an address or direction box returns false.
bool TfrmUniversal::locate(QWidget* widget, int& g, int& cell) const
{
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < kCellBoxes; ++k)
            if (rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(k)] == widget) {
                g = r + 1;
                cell = k;
                return true;
            }
    return false;
}

void TfrmUniversal::applyEdit(int g, int cell, const std::optional<universal::Edit>& edit)
{
    // A refused key leaves the row exactly as it was.
    if (!edit)
        return;
    Display(g, universal::capture(edit->boxes));
    // Only insertKey asks for a selection: the new FF cell gets focus with its text selected, so
    // typing replaces it.
    if (edit->select >= 0) {
        QLineEdit* box = rows_[static_cast<std::size_t>(g - 1)].cells[static_cast<std::size_t>(edit->select)];
        box->setFocus();
        box->selectAll();
    }
    Q_UNUSED(cell);
}

bool TfrmUniversal::keyDown(QWidget* target, QKeyEvent* event)
{
    const int key = event->key();
    // The sequence box lets through keys with no text, Tab, Backtab, Backspace, Enter and the
    // digits 1 to 5. Any other key beeps and is reported as handled.
    if (target == edtSequence_) {
        const QString text = event->text();
        if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Backspace
            || key == Qt::Key_Return || key == Qt::Key_Enter
            || (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('5')))
            return false;
        context().prompter->beep();
        return true;
    }
    for (int g = 1; g <= 5; ++g) {
        if (target != rows_[static_cast<std::size_t>(g - 1)].direction)
            continue;
        // In a direction box only Tab and Backtab pass. R and W set the text, and every other key
        // is reported as handled without effect.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
        if (key == Qt::Key_R)
            rows_[static_cast<std::size_t>(g - 1)].direction->setText(QStringLiteral("R "));
        else if (key == Qt::Key_W)
            rows_[static_cast<std::size_t>(g - 1)].direction->setText(QStringLiteral("W "));
        return true;
    }
    int g = 0, cell = 0;
    if (!locate(target, g, cell))
        return false;
    // The rules see the box texts as they stand, a half-typed cell included; insertKey and
    // deleteKey complete that cell before shifting.
    const QStringList boxes = cellTexts(g);
    switch (key) {
    case Qt::Key_Insert:
        applyEdit(g, cell, universal::insertKey(boxes, cell));
        return true;
    case Qt::Key_Delete:
        applyEdit(g, cell, universal::deleteKey(boxes, cell));
        return true;
    // Qt gives the same key code for upper and lower case letters, so s and S both reach the
    // rules.
    case Qt::Key_S:
        applyEdit(g, cell, universal::sKey(boxes, cell));
        return true;
    case Qt::Key_R:
        applyEdit(g, cell, universal::rKey(boxes, cell));
        return true;
    case Qt::Key_W:
        applyEdit(g, cell, universal::wKey(boxes, cell));
        return true;
    // Any other key, digits and hex letters included, goes on to the box, where the validator
    // turns it to upper case.
    default:
        return false;
    }
}

void TfrmUniversal::cellChanged(int g, int cell)
{
    if (displaying_)
        return;
    const QStringList boxes = cellTexts(g);
    // Only a triplet address cell with both digits typed is rewritten with bit 0 cleared and
    // selected; data cells are left alone.
    if (universal::roleOf(boxes, cell) != universal::CellRole::TripletAddress || boxes[cell].size() != 2)
        return;
    QLineEdit* box = rows_[static_cast<std::size_t>(g - 1)].cells[static_cast<std::size_t>(cell)];
    const QString fixed = universal::writeAddress(boxes[cell]);
    if (fixed != boxes[cell])
        box->setText(fixed);
    box->selectAll();
}

void TfrmUniversal::cellExit(int g, int cell)
{
    QLineEdit* box = rows_[static_cast<std::size_t>(g - 1)].cells[static_cast<std::size_t>(cell)];
    // On leaving a cell, empty text becomes FF and one digit gets a leading 0, so the body stays
    // in two-character cells.
    const QString done = universal::completeCell(box->text());
    if (done != box->text())
        box->setText(done);
}

bool TfrmUniversal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        int g = 0, cell = 0;
        if (locate(widget, g, cell)) {
            cellExit(g, cell);
        } else {
            for (Row& row : rows_) {
                if (widget == row.address) {
                    const QString text = row.address->text();
                    // An empty address falls back to A0, and one digit gets a leading 0.
                    if (text.isEmpty())
                        row.address->setText(QStringLiteral("A0"));
                    else if (text.size() == 1)
                        row.address->setText(QStringLiteral("0") + text);
                } else if (widget == row.direction) {
                    const QString text = row.direction->text();
                    // A partly deleted direction becomes "W ". "R" on its own is left as it is.
                    if (text.isEmpty() || text == QStringLiteral(" ") || text == QStringLiteral("W"))
                        row.direction->setText(QStringLiteral("W "));
                }
            }
        }
    }
    // Every event, focus loss included, goes on to DeviceWindow's filter.
    return DeviceWindow::eventFilter(watched, event);
}

bool TfrmUniversal::sendMessage(int g)
{
    const universal::Message m = message(g);
    // Let the window repaint once before the bus is busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const universal::SendResult result = universal::send(*context().adapter, m);
    // A bad hex text is reported before anything reaches the bus, and ErrorMessage is not called
    // in that case.
    if (result.notANumber) {
        lastSendOk_ = false;
        conversionError(*result.notANumber);
        return false;
    }
    // Only a successful send changes the row, where a read's answer replaces the placeholder
    // cells.
    if (result.code == Status::Ok)
        Display(g, result.body);
    // ErrorMessage is called with the code for Ok as well as for failures.
    context().status->ErrorMessage(result.code);
    lastSendOk_ = result.code == Status::Ok;
    return lastSendOk_;
}

void TfrmUniversal::btnSendClick()
{
    // The guard tests false when sendBusy_ is already set, for example when a second click arrives
    // through processEvents during a send or a run.
    BusyGuard guard(sendBusy_);
    if (!guard)
        return;
    sendMessage(active_);
    // A close requested during the send is carried out once this handler has returned.
    finishRun();
}

bool TfrmUniversal::sequenceNumbers(std::vector<int>& numbers)
{
    numbers = universal::sequenceNumbers(edtSequence_->text());
    if (numbers.empty()) {
        showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("  Invalid sequence...transmission aborted"),
                               Align::Center, true));
        return false;
    }
    return true;
}

void TfrmUniversal::runSequence(const std::vector<int>& numbers, bool repeat)
{
    // True when the text held characters other than 1 to 5: "12a3" gives 3 numbers for 4
    // characters.
    const bool skipped = static_cast<int>(numbers.size()) != edtSequence_->text().size();
    const int saved = active_;
    const int delay = spnDelay_->value();
    // Single never reads running_; Repeat keeps looping only while it stays true.
    running_ = repeat;
    if (repeat) {
        // Rows are disabled only for Repeat, whose gauge updates process events between messages.
        for (Row& row : rows_)
            row.group->setEnabled(false);
        gauge_->setRange(0, progressScale(delay));
        gauge_->setValue(0);
        gauge_->show();
    }
    bool failed = false;
    // Stop clears running_, which is only checked after a whole pass, so a Repeat run finishes its
    // current pass. A pending close ends the run after the message in progress.
    do {
        for (int n : numbers) {
            // active_ follows the message being sent and goes back to the saved value after the
            // run.
            active_ = n;  // the Send group keeps its caption
            // The first failed message ends both the pass and the repeat loop.
            if (!sendMessage(n)) {
                failed = true;
                break;
            }
            if (repeat) {
                // The gauge moves one step per message and wraps to 0 at its maximum.
                gauge_->setValue(gauge_->value() >= gauge_->maximum() ? 0 : gauge_->value() + 1);
                QCoreApplication::processEvents();
            }
            if (delay > 0)
                LoopDelay(delay);
            if (closePending())
                break;
        }
    } while (repeat && running_ && !failed && !closePending());
    running_ = false;
    active_ = saved;
    if (repeat) {
        for (Row& row : rows_)
            row.group->setEnabled(true);
        gauge_->setFixedWidth(160);
    gauge_->hide();
    }
    // Characters other than 1 to 5 in a sequence read from a file are not sent.
    if (skipped && !failed)
        showStatus(panelMarkup(QStringLiteral("clRed"),
                               QStringLiteral("Sequence characters other than 1 to 5 were skipped"), Align::Center,
                               true));
}

void TfrmUniversal::finishRun()
{
    // The close is queued rather than done here, because the callers' busy guards are still in
    // scope.
    if (closePending())
        QMetaObject::invokeMethod(this, &TfrmUniversal::closeWhenIdle, Qt::QueuedConnection);
}

void TfrmUniversal::closeWhenIdle()
{
    // The handlers that ran the messages may still be unwinding.
    if (runBusy_ || sendBusy_)
        QMetaObject::invokeMethod(this, &TfrmUniversal::closeWhenIdle, Qt::QueuedConnection);
    else
        (void)closeWindow();
}

void TfrmUniversal::btnSingleClick()
{
    startRun(false);
}

void TfrmUniversal::btnRepeatClick()
{
    startRun(true);
}

void TfrmUniversal::startRun(bool repeat)
{
    std::vector<int> numbers;
    // The sequence is checked before the busy guards, so an invalid sequence is reported even for
    // a click the guards would then ignore.
    if (!sequenceNumbers(numbers)) {
        gauge_->hide();
        return;
    }
    // Send, Single and Repeat ignore their clicks while the run goes on.
    BusyGuard run(runBusy_);
    BusyGuard send(sendBusy_);
    // Both flags must be free: a run blocks Send, and a send blocks a run.
    if (!run || !send)
        return;
    runSequence(numbers, repeat);
    finishRun();
}

void TfrmUniversal::btnStopClick()
{
    // In a Repeat run this takes effect at the end of the current pass.
    running_ = false;
}

bool TfrmUniversal::canClose()
{
    if (!runBusy_ && !sendBusy_)
        return true;
    // The close box does nothing while messages go out; Close, Close All and
    // Exit stop the run and close the window once the message in progress is done.
    if (!closingFromCloseBox()) {
        // Clearing running_ and marking the close pending stop the run after the message in
        // progress; finishRun then queues the close.
        running_ = false;
        setClosePending();
    }
    // Returns false whenever a send or run is busy; the window closes later through closeWhenIdle.
    return false;
}

void TfrmUniversal::mnuOpenClick()
{
    context().status->ResetWarning();
    const QString name =
        context().prompter->openFileName(this, QStringLiteral("Open Universal Data File"), QString(), kFilter);
    if (name.isEmpty())
        return;
    QFile file(name);
    std::optional<universal::UniversalData> data;
    if (file.open(QIODevice::ReadOnly))
        data = universal::readRecord(file.read(universal::kRecordSize));
    if (!data) {
        showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("  Invalid Data File"), Align::Center, true));
        context().prompter->beep();
        return;
    }
    for (int g = 1; g <= 5; ++g) {
        const universal::Message& m = data->messages[static_cast<std::size_t>(g - 1)];
        Row& row = rows_[static_cast<std::size_t>(g - 1)];
        // Setting the address text runs its textChanged handler, so a two-digit odd address is
        // loaded with bit 0 cleared.
        row.address->setText(m.address);
        row.direction->setText(m.direction);
        Display(g, m.body);
    }
    // The sequence is set as read, characters other than 1 to 5 included; runSequence reports them
    // when it skips them.
    edtSequence_->setText(data->sequence);
}

void TfrmUniversal::mnuSaveAsClick()
{
    universal::UniversalData data;
    for (int g = 1; g <= 5; ++g)
        data.messages[static_cast<std::size_t>(g - 1)] = message(g);
    data.sequence = edtSequence_->text();
    const QString name = context().prompter->saveFileName(this, QStringLiteral("Save Universal Data As"), QString(),
                                                          kFilter, QStringLiteral("mem"));
    if (name.isEmpty())
        return;
    context().status->ResetWarning();
    // An existing file keeps whatever follows the record; a failed save (a
    // full disk) leaves it as it was and creates nothing under a new name.
    if (const FileResult saved = saveRecordKeepingTail(name, universal::writeRecord(data)); !saved.ok)
        (void)context().prompter->ask(this, QMessageBox::Warning, QStringLiteral("Save Universal Data As"),
                                      QStringLiteral("Could not write %1: %2").arg(name, saved.error),
                                      QMessageBox::Ok);
}

}  // namespace tw

/*
 * Builds the shared controls of the 256-byte memory windows and runs their single-byte and
 * whole-memory transfers. The constructor makes only the 256-cell image; the window calls
 * memoryGroup, wordGroup, transferButtons and presetGroup and lays the returned widgets out
 * itself. Every button handler wraps its bus work in transfer(), which sets the inert flag, can
 * show the hourglass and the progress session, reports the status code and clears the flag. The
 * grid's current-address signal feeds selectAddress, which keeps selected_ and the word label in
 * step, and selected_ is the address Read Byte and Write Byte use.
 */
#include "memory/memory256_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "services/status_model.h"
#include "memory/memory_grid.h"
#include "memory/memory_grid_model.h"

namespace tw {

namespace {
QString text(const char* s)
{
    return QString::fromUtf8(s);
}
}  // namespace

Memory256Window::Memory256Window(AppContext& context, const Memory256Texts& texts, QWidget* parent)
    : DeviceWindow(context, parent), texts_(texts), cells_(256)
{
}

Memory256Window::~Memory256Window()
{
    delete grid_;  // its views read the cells, which go with this object
}

QString Memory256Window::wordAddressText(int address)
{
    // Two upper-case hex digits, zero padded, then the decimal value: address 5 gives "05h
    // 5d".
    return QStringLiteral("%1h     %2d").arg(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper()).arg(address);
}

QWidget* Memory256Window::memoryGroup()
{
    // Small Tab tidying, and a row header at least 24 pixels wide.
    grid_ = new MemoryGrid(cells_, TabTidy::Small, 24, this);
    // These memories have no character grid.
    grid_->textView()->hide();
    QTableView* view = grid_->hexView();
    setHint(view, text(texts_.gridHint));
    // All 256 cells in view at once.
    const int column = view->fontMetrics().horizontalAdvance(QStringLiteral("WWW"));
    view->horizontalHeader()->setDefaultSectionSize(column);
    view->horizontalHeader()->setMinimumSectionSize(column);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sixteen rows plus the column header; the 4 pixels are slack so no row is cut off and no
    // scroll is needed.
    const int height = view->verticalHeader()->defaultSectionSize() * 16 + view->horizontalHeader()->sizeHint().height() + 4;
    const int width = column * 16 + view->verticalHeader()->sizeHint().width() + view->verticalScrollBar()->sizeHint().width() + 4;
    // Both the view and the grid are fixed, so the window's layout can neither stretch nor shrink
    // the grid.
    view->setFixedSize(width, height);
    grid_->setFixedSize(width, height);
    connect(grid_, &MemoryGrid::currentAddressChanged, this, &Memory256Window::selectAddress);
    return grid_;
}

QWidget* Memory256Window::wordGroup()
{
    auto* group = new QGroupBox(text(texts_.wordGroup), this);
    setHint(group, text(texts_.wordHint));
    lblWord_ = new QLabel(wordAddressText(0), group);
    lblWord_->setObjectName(QStringLiteral("lblWord"));
    (new QVBoxLayout(group))->addWidget(lblWord_);
    return group;
}

QWidget* Memory256Window::transferButtons()
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes one button with its object name, hint and click slot; it returns the button so a
    // caller can set more on it.
    auto add = [&](const char* name, const QString& caption, const QString& hint, void (Memory256Window::*slot)()) {
        auto* button = new QPushButton(caption, holder);
        button->setObjectName(QString::fromLatin1(name));
        setHint(button, hint);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    add("btnReadOne", QStringLiteral("Read &Byte"), QStringLiteral("Read the byte defined by Byte Address"),
        &Memory256Window::btnReadOneClick);
    // The handler name comes from the window's texts and is stored as a property of the button.
    add("btnRead", QStringLiteral("&Read All"), QStringLiteral("Read entire EEPROM"), &Memory256Window::btnReadAllClick)
        ->setProperty("handler", text(texts_.readAllHandler));
    add("btnWriteOne", QStringLiteral("Write B&yte"), text(texts_.writeOneHint), &Memory256Window::btnWriteOneClick);
    add("btnWrite", QStringLiteral("&Write All"), QStringLiteral("Write entire EEPROM"),
        &Memory256Window::btnWriteAllClick);
    add(texts_.fillName, QStringLiteral("Fill Buffer"), text(texts_.fillHint), &Memory256Window::btnSetClick);
    layout->addStretch(1);
    return holder;
}

QWidget* Memory256Window::presetGroup()
{
    auto* group = new QGroupBox(text(texts_.presetGroup), this);
    setHint(group, QStringLiteral(" Grid can be filled with this value"));
    edtPreset_ = new QLineEdit(QStringLiteral("FF"), group);
    edtPreset_->setObjectName(QStringLiteral("edtPreset"));
    edtPreset_->setMaxLength(2);
    edtPreset_->setFixedWidth(edtPreset_->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    // setText does not emit textEdited, so upper-casing here does not call this slot again.
    connect(edtPreset_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            edtPreset_->setText(t.toUpper());
    });
    // On leaving the edit an empty preset becomes "FF" and one digit is zero padded: "A" becomes
    // "0A".
    connect(edtPreset_, &QLineEdit::editingFinished, this, [this] {
        const QString t = edtPreset_->text();
        if (t.isEmpty())
            edtPreset_->setText(QStringLiteral("FF"));
        else if (t.size() == 1)
            edtPreset_->setText(QStringLiteral("0") + t);
    });
    (new QVBoxLayout(group))->addWidget(edtPreset_);
    return group;
}

void Memory256Window::selectAddress(int address)
{
    selected_ = address;
    if (lblWord_)
        lblWord_->setText(wordAddressText(address));
    // Moves the grid only when its current cell is not already this address, so a call that came
    // from the grid's own signal does not move or scroll it again.
    if (grid_ && grid_->hexView()->currentIndex() != grid_->hexModel()->indexOf(address))
        grid_->goToAddress(address);
}

EepromTransfers Memory256Window::transfers() const
{
    // Made anew on each call from the context's adapter and delay.
    return EepromTransfers(*context().adapter, *context().delay);
}

bool Memory256Window::transfer(const std::function<StatusCode()>& run, bool withProgress)
{
    // A click during a running transfer returns here without doing anything, which also stops a
    // transfer starting inside another.
    if (inert_)
        return false;
    Disable();
    if (hourglass_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<TransferSession> session;
    if (withProgress)
        session.emplace(*this, session_);
    // run() executes synchronously, so the handlers' lambdas may capture their locals by
    // reference.
    const StatusCode code = run();
    // Read before the session is reset, because the reset ends the session.
    const bool cancelled = session && session->wasCancelled();
    session.reset();
    if (hourglass_)
        QApplication::restoreOverrideCursor();
    // A cancelled transfer's code is not reported, since the session has already shown the cancel.
    if (!cancelled)
        context().status->ErrorMessage(code);
    Enable();
    return true;
}

TransferWatch Memory256Window::stage(const QString& name)
{
    // Outside a session an empty watch is returned, so a stage-taking transfer can also run
    // without the progress panel.
    return session_ ? session_->stage(name) : TransferWatch{};
}

bool Memory256Window::cancelled(const TransferEnd& end, TransferKind kind)
{
    // Two hex digits, as the word address shows the 256 addresses.
    return session_ && session_->cancelled(end, kind, 2);
}

std::optional<std::uint8_t> Memory256Window::cellValue(int address)
{
    // A cell that is not one or two hex digits shows the conversion error with its text and yields
    // nothing.
    const auto value = cells_.byteAt(address);
    if (!value)
        conversionError(cells_.hexText(address));
    return value;
}

void Memory256Window::btnReadOneClick()
{
    const int address = selected_;
    transfer([&] {
        std::uint8_t value = 0;
        const StatusCode code = transfers().readByte(target(), address, value);
        // The cell changes only on success; a failed read leaves the grid as it was.
        if (code == Status::Ok)
            cells_.setByte(address, value);
        return code;
    });
}

void Memory256Window::btnReadAllClick()
{
    transfer(
        [&] {
            // Each received byte goes straight into its cell through setByte, one cellsChanged
            // signal per byte.
            std::vector<std::uint8_t> bytes(256);
            // Every byte shows as it arrives; after a failure or a cancel the bytes read stay.
            const TransferEnd end = transfers().readAll(
                target(), bytes, [this](int i, std::uint8_t b) { cells_.setByte(i, b); }, stage(QStringLiteral("Reading")));
            (void)cancelled(end, TransferKind::Read);
            // The cancel result is not needed here: transfer() learns of a cancel from the session
            // itself.
            return end.code;
        },
        true);
}

void Memory256Window::btnWriteOneClick()
{
    // Checked before reading the cell, so a click during a transfer does not raise a conversion
    // error box.
    if (inert_)
        return;
    const int address = selected_;
    const auto value = cellValue(address);
    if (!value)
        return;
    transfer([&] { return transfers().writeByte(target(), address, *value); });
}

void Memory256Window::btnSetClick()
{
    // All 256 cells take the preset's first two characters as typed.
    cells_.fill(0, 255, edtPreset_->text().left(2));
}

}  // namespace tw

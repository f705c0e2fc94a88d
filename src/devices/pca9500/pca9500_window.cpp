/*
 * Builds the PCA9500 / PCA9501 window on Memory256Window: an I/O port strip on top, the 256-byte
 * EEPROM grid, and a side column with the addresses, write time, transfer buttons and preset. The
 * port's LEDs and hex field are tied by a RegisterBinding that, with Auto Write on, writes each
 * complete value to portAddress_. Write All sends the grid in pages, then Verify reads it back and
 * stops at the first difference. The two address fields update portAddress_ and eepromAddress_ as
 * they are typed. Accepted keys mark the data modified, which canClose turns into a save prompt,
 * and the File menu opens .mem or Intel hex files and saves .mem files through savePath_.
 */
#include "devices/pca9500/pca9500_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "bus/transaction.h"
#include "formats/file_io.h"
#include "formats/intel_hex.h"
#include "formats/memory_files.h"
#include "memory/memory_grid.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/hex_field.h"
#include "widgets/register_binding.h"
#include "widgets/status_panels.h"

namespace tw {

namespace {

// Texts and names handed to Memory256Window for its grid, word address and preset parts.
const Memory256Texts kTexts{
    "Enter a two digit hex number into each cell",
    " Word Address",
    "Physical EEPROM address of active cell",
    "Write byte defined by Word Address",
    "btnSet",
    "Set entire grid with hex value",
    " Preset",
    "btnReadAllClick",
};

// mnuOpenClick tells the file kind by comparing the filter the dialog returns with these exact
// strings.
const QString kMemFiles = QStringLiteral("Mem Files (*.mem)");
const QString kHexFiles = QStringLiteral("hex files (*.hex)");

QLineEdit* addressField(const char* name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* field = new HexField(QString::fromLatin1(name), parent);
    field->setText(text);
    setHint(field, hint);
    return field;
}

}  // namespace

TfrmPTN3500::TfrmPTN3500(AppContext& context) : Memory256Window(context, kTexts)
{
    setWindowTitle(QStringLiteral("PCA9500 / PCA9501 System Maintenance and Control Devices"));
    setHourglass(true);

    QWidget* settings = buildSettings();
    QWidget* word = wordGroup();
    QWidget* transfers = transferButtons();
    QWidget* preset = presetGroup();
    auto* side = new QVBoxLayout;
    side->addWidget(settings);
    side->addWidget(word);
    side->addWidget(transfers);
    side->addWidget(preset);
    side->addStretch(1);

    QWidget* memoryPart = memoryGroup();
    auto* memory = new QHBoxLayout;
    memory->addWidget(memoryPart, 0, Qt::AlignTop);
    grid()->hexView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memory->addLayout(side);
    memory->addStretch(1);

    QWidget* port = buildPort();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(port);
    layout->addLayout(memory);
    layout->addStretch(1);
    // Tab as the window reads: the port strip on top, the grid, then the side.
    chainTabs({port, memoryPart, settings, word, transfers, preset});

    connect(addFileMenuItem("mnuOpen", QStringLiteral("Open")), &QAction::triggered, this,
            &TfrmPTN3500::mnuOpenClick);
    connect(addFileMenuItem("mnuSave", QStringLiteral("Save")), &QAction::triggered, this,
            &TfrmPTN3500::mnuSaveClick);
    connect(addFileMenuItem("mnuSaveAs", QStringLiteral("Save As...")), &QAction::triggered, this,
            &TfrmPTN3500::mnuSaveAsClick);
}

QWidget* TfrmPTN3500::buildPort()
{
    auto* group = new QGroupBox(QStringLiteral("I/O Expander"), this);
    group->setObjectName(QStringLiteral("grbIO"));
    setHint(group, QStringLiteral("Click 'LEDs' to change state of I/Os"));
    // The LEDs and the field both start at 0xFF, so the port strip opens consistent.
    leds_ = new BitColumn(QStringLiteral("chbP"), {}, {}, group, BitStyle::LedsGreen, Qt::Horizontal);
    leds_->setFixedCaptions({"P7", "P6", "P5", "P4", "P3", "P2", "P1", "P0"});
    leds_->setValue(0xFF);
    edtIO_ = new HexField(QStringLiteral("edtIO"), group);
    edtIO_->setByte(0xFF);
    setHint(edtIO_, QStringLiteral("Enter a hex value for the Port data"));
    // An LED click rewrites the field; a complete field moves the LEDs and, with
    // Auto Write on, writes the port. A Read I/O shows what it read without writing.
    port_ = new RegisterBinding(
        edtIO_, leds_, [this] { return autoWriteOn() && !ioReading_; }, [this](std::uint8_t) { btnIOWriteClick(); },
        this);
    auto button = [group](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, group);
        b->setObjectName(QString::fromLatin1(name));
        setHint(b, hint);
        return b;
    };
    QPushButton* write = button("btnIOWrite", QStringLiteral("Write I/O"), QStringLiteral("Write to I/O port of device"));
    QPushButton* read = button("btnIORead", QStringLiteral("Read I/O"), QStringLiteral("Read from I/O port of device"));
    connect(write, &QPushButton::clicked, this, &TfrmPTN3500::btnIOWriteClick);
    connect(read, &QPushButton::clicked, this, &TfrmPTN3500::btnIOReadClick);
    chbAuto_ = makeAutoWriteBox();
    chbAuto_->setObjectName(QStringLiteral("chbAuto"));
    setHint(chbAuto_, QStringLiteral("Click to turn Auto Write on (green)/off (red)"));

    auto* layout = new QHBoxLayout(group);
    layout->addWidget(leds_);
    layout->addSpacing(12);
    layout->addWidget(edtIO_);
    layout->addWidget(write);
    layout->addWidget(read);
    layout->addWidget(chbAuto_);
    layout->addStretch(1);
    return group;
}

QWidget* TfrmPTN3500::buildSettings()
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* ioGroup = new QGroupBox(QStringLiteral("I/O Address"), holder);
    // The initial texts are set before textChanged is connected below, so they do not pass through
    // addressChanged.
    edtIOAddress_ = addressField("edtIOAddress", QStringLiteral("30"), QStringLiteral("Enter a hex value for the I/O Address"),
                                 ioGroup);
    (new QVBoxLayout(ioGroup))->addWidget(edtIOAddress_);
    auto* eeGroup = new QGroupBox(QStringLiteral("EEPROM Address"), holder);
    setHint(eeGroup, QStringLiteral("EEPROM I²C Address"));
    edtAddress_ = addressField("edtAddress", QStringLiteral("B0"), QStringLiteral("EEPROM I²C Address"), eeGroup);
    (new QVBoxLayout(eeGroup))->addWidget(edtAddress_);
    // Both fields report through addressChanged; eeprom true selects eepromAddress_ and the
    // below-128 warning.
    connect(edtIOAddress_, &QLineEdit::textChanged, this, [this] { addressChanged(edtIOAddress_, false); });
    connect(edtAddress_, &QLineEdit::textChanged, this, [this] { addressChanged(edtAddress_, true); });

    auto* timeGroup = new QGroupBox(QStringLiteral(" Write Time (ms)"), holder);
    setHint(timeGroup, QStringLiteral("EEPROM Erase/Write Cycle Time (in milliseconds)"));
    spnCycleTime_ = new QSpinBox(timeGroup);
    spnCycleTime_->setObjectName(QStringLiteral("spnCycleTime"));
    spnCycleTime_->setRange(0, 100);
    spnCycleTime_->setValue(5);
    if (auto* edit = spnCycleTime_->findChild<QLineEdit*>())
        edit->setReadOnly(true);  // arrows only
    connect(spnCycleTime_, &QSpinBox::valueChanged, this, &TfrmPTN3500::cycleTimeChanged);
    // setValue(5) ran before the connect, so the style for 5 ms is applied by calling the slot
    // directly.
    cycleTimeChanged(5);
    (new QVBoxLayout(timeGroup))->addWidget(spnCycleTime_);

    layout->addWidget(ioGroup);
    layout->addWidget(eeGroup);
    layout->addWidget(timeGroup);
    return holder;
}

void TfrmPTN3500::FormCreate()
{
    selectAddress(0);
}

void TfrmPTN3500::addressChanged(QLineEdit* field, bool eeprom)
{
    // Nothing is taken until exactly two characters are present, so a half-typed address leaves
    // the previous one in use.
    if (field->text().size() != 2)
        return;
    // toInt gives 0 for text that is not hex. Bit 0 is cleared before storing: B1 gives 0xB1 &
    // 0xFE = 0xB0, and an EEPROM entry of 7F warns and still stores 0x7E.
    const int value = field->text().toInt(nullptr, 16);
    // The warning only warns: the address is taken anyway.
    if (eeprom && value < 128)
        context().prompter->inform(this, windowTitle(), QStringLiteral("Invalid Address Entered for EEPROM"));
    if (!eeprom && value >= 128)
        context().prompter->inform(this, windowTitle(), QStringLiteral("Invalid Address Entered for IO Expander"));
    (eeprom ? eepromAddress_ : portAddress_) = static_cast<std::uint8_t>(value & 0xFE);
}

void TfrmPTN3500::cycleTimeChanged(int value)
{
    // A write time below 10 ms is shown in red and bold: most parts need more.
    QFont font = spnCycleTime_->font();
    // At 9 ms and below the text is bold and red; at 10 ms and above it goes back to normal weight
    // and the window's text colour.
    font.setBold(value < 10);
    spnCycleTime_->setFont(font);
    QPalette p = spnCycleTime_->palette();
    p.setColor(QPalette::Text, value < 10 ? colourByName(QStringLiteral("clRed")) : palette().color(QPalette::Text));
    spnCycleTime_->setPalette(p);
}

void TfrmPTN3500::btnIOWriteClick()
{
    // A guard that tests false ends the click at once. A field that is not a complete byte is
    // reported and nothing is sent.
    BusyGuard guard(ioBusy_);
    if (!guard)
        return;
    const auto value = edtIO_->byte();
    if (!value) {
        conversionError(edtIO_->text());
        return;
    }
    // The port has no command byte: it takes the byte as its output state.
    (void)bus().WriteOneByteAt(portAddress_, *value);
}

void TfrmPTN3500::btnIOReadClick()
{
    // Reads one byte: START, the read address (0x30 gives 0x31), then the byte. The second lambda
    // gets the chain's status, and only Ok updates the port.
    const std::uint8_t a = portAddress_;
    std::uint8_t value = 0;
    (void)bus().chain(
        RegisterAccess::Kind::Read,
        [&](Transaction& t) { (void)(t.start() && t.address(static_cast<std::uint8_t>(a | 1)) && t.read({&value, 1})); },
        [&](StatusCode code) {
            if (code != Status::Ok)
                return;
            // showValue can change the field, which makes the binding consult its predicate;
            // raising ioReading_ around it keeps that update from writing.
            ioReading_ = true;
            port_->showValue(value);
            ioReading_ = false;
        });
}

void TfrmPTN3500::btnWriteAllClick()
{
    // The whole grid is converted before any bus traffic; a bad cell is reported by its text and
    // nothing is written.
    const MemoryCells::Bytes bytes = cells().toBytes();
    if (!bytes.ok()) {
        conversionError(cells().hexText(bytes.failedAddress));
        return;
    }
    transfer(
        [&] {
            QString progress = QStringLiteral("  Writing");
            const auto show = [&] {
                showStatus(panelMarkup(QStringLiteral("clYellow"), progress, Align::Left, true));
            };
            show();
            const TransferEnd written = transfers().writePages(
                target(), 4, bytes.bytes, writeCycleMicros(),
                [&](const EepromTransfers::PageDone& done) {
                    // A dot is added on pages numbered 0, 4, 8 and so on, so the progress line
                    // grows every fourth page.
                    if (done.page % 4 == 0) {
                        progress += QStringLiteral(" .");
                        show();
                    }
                },
                stage(QStringLiteral("Writing")));
            // Verify runs only after a write that ended Ok and was not cancelled. A clean verify
            // becomes WriteVerifyOk; any other verify code is passed on.
            if (cancelled(written, TransferKind::Write) || written.code != Status::Ok)
                return written.code;
            // A cancelled verify has said so; its code is not reported.
            const StatusCode verified = Verify();
            return verified == Status::Ok ? Status::WriteVerifyOk : verified;
        },
        true);
}

StatusCode TfrmPTN3500::Verify()
{
    // The grid stays disabled for the whole verify and is re-enabled at the end on both paths.
    grid()->setHexGridEnabled(false);
    showStatus(panelMarkup(QStringLiteral("clYellow"), QStringLiteral("Verifying...please wait"), Align::Center, true));
    // The last page must have finished its write cycle.
    context().delay->I2CDelay(writeCycleMicros());
    // Each byte is compared as it arrives. The first difference ends the read
    // the way a cancel does: one further byte with the master's NACK, then STOP.
    std::optional<int> differs;
    std::uint8_t differing = 0;
    const TransferWatch user = stage(QStringLiteral("Verifying"));
    // The watch reports a cancel once a difference is found or the user cancels, which is how a
    // mismatch stops the read.
    const TransferWatch watch{user.progress, [&] { return differs.has_value() || user.cancelRequested(); }};
    std::vector<std::uint8_t> bytes(256);
    const TransferEnd end = transfers().readAll(
        target(), bytes,
        [&](int i, std::uint8_t byte) {
            // The cell's hex text is compared with the read byte's, and only the first difference
            // is kept.
            if (!differs && cells().hexText(i) != hexCellText(byte)) {
                differs = i;
                differing = byte;
            }
        },
        watch);
    StatusCode result = end.code;
    if (differs) {
        const QString cell = cells().hexText(*differs);
        const QString address = hexCellText(static_cast<std::uint8_t>(*differs));
        // Addresses below 0xF0 use one wording with the write value before the read value; from
        // 0xF0 up the other wording puts the read value first.
        const QString text =
            *differs < 0xF0 ? QStringLiteral("DEVICE VERIFICATION ERROR\nAddress 0x%1\nWrite value=0x%2\nRead value=0x%3")
                                  .arg(address, cell, hexCellText(differing))
                            : QStringLiteral("Device failed Verify at Address 0x%1\nRead value=0x%2\nWrite value=0x%3")
                                  .arg(address, hexCellText(differing), cell);
        (void)context().prompter->ask(this, QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok);
        // A mismatch reports VerifyError whatever the read's own end code was.
        result = Status::VerifyError;
    } else {
        (void)cancelled(end, TransferKind::Verify);
    }
    grid()->setHexGridEnabled(true);
    return result;
}

bool TfrmPTN3500::keyDown(QWidget* target, QKeyEvent* event)
{
    const QString text = event->text();
    // Keys that produce no text, and Ctrl or Alt chords, pass through untouched.
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    const bool lowerHex = c >= QLatin1Char('a') && c <= QLatin1Char('f');
    const int key = event->key();
    // Backspace, Tab, Backtab, Return and Enter pass as editing keys; any other key that produces
    // text is swallowed.
    const bool editing = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!(hex || lowerHex || editing)) {
        // Every other key is dropped with a beep in this window.
        context().prompter->beep();
        return true;
    }
    // Every accepted key, editing keys included, marks the data modified for canClose.
    modified_ = true;
    if (lowerHex) {
        // A lower-case hex digit is resent to the same widget as upper case and the original is
        // consumed, so a becomes A.
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper());
        QCoreApplication::sendEvent(target, &upper);
        return true;
    }
    return false;
}

bool TfrmPTN3500::canClose()
{
    // There is no prompt when nothing was typed or when File ▸ Close turned the question off.
    if (!modified_ || !askOnClose_)
        return true;
    const auto answer = context().prompter->ask(this, QMessageBox::Question, windowTitle(), QStringLiteral("Save Data?"),
                                                QMessageBox::Yes | QMessageBox::No);
    // Answering No lets the window close unsaved. Yes saves to savePath_, asking for a name only
    // when there is none.
    if (answer != QMessageBox::Yes)
        return true;
    // The window stays when the save did not happen, so the data is not lost.
    return save(savePath_.isEmpty());
}

void TfrmPTN3500::mnuCloseClick()
{
    // File ▸ Close closes without asking.
    askOnClose_ = false;
    // If the close is refused, the question is switched back on for later closes.
    if (!closeWindow())
        askOnClose_ = true;
}

void TfrmPTN3500::mnuOpenClick()
{
    context().status->ResetWarning();
    QString type = kMemFiles;
    const QString path = context().prompter->openFileOfType(this, QStringLiteral("Open PTN350x Data File"), QString(),
                                                            kMemFiles + QStringLiteral(";;") + kHexFiles, type);
    if (path.isEmpty())
        return;
    // Any filter other than the hex one opens the file as a .mem file.
    if (type == kHexFiles)
        OpenHexFile(path);
    else
        OpenMemFile(path);
}

bool TfrmPTN3500::OpenMemFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    // A file that cannot be read is handled like a too-short one, so both show Invalid Data File.
    const Pca9500MemRead read = bytes ? readPca9500MemFile(*bytes) : Pca9500MemRead{MemFileError::TooShort, {}};
    if (read.error != MemFileError::None) {
        showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("Invalid Data File"), Align::Center, true));
        return false;
    }
    setWindowTitle(QFileInfo(path).fileName());
    savePath_ = path;
    const Pca9500MemFile& file = read.file;
    // Setting the address texts fires textChanged, so addressChanged updates the stored addresses
    // when the text is two characters, and setValue restyles the write time.
    edtAddress_->setText(hexCellText(static_cast<std::uint8_t>(file.eepromAddress)));
    cells().setBytes(0, file.data);
    spnCycleTime_->setValue(file.writeTimeMs);
    edtIOAddress_->setText(hexCellText(static_cast<std::uint8_t>(file.portAddress)));
    edtIO_->setText(hexCellText(static_cast<std::uint8_t>(file.portValue)));
    return true;
}

bool TfrmPTN3500::OpenHexFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return false;
    // The image is limited to 256 bytes. A NotHex error points at the text that failed; other
    // errors show in a red status.
    const IntelHexRead read = readIntelHex(*bytes, 256);
    if (read.error == IntelHexRead::Error::NotHex) {
        conversionError(read.failedText);
        return false;
    }
    if (read.error != IntelHexRead::Error::None) {
        showStatus(panelMarkup(QStringLiteral("clRed"), intelHexErrorText(read), Align::Center, true));
        return false;
    }
    setWindowTitle(QFileInfo(path).fileName());
    // savePath_ is left unchanged, so a Save after a hex open still goes to the previous .mem path
    // or asks for one.
    cells().setBytes(0, read.image);
    // A non-empty beyond text is shown in maroon after the grid has already been filled.
    if (const QString beyond = intelHexBeyondText(read); !beyond.isEmpty())
        showStatus(panelMarkup(QStringLiteral("clMaroon"), beyond, Align::Center, true));
    return true;
}

bool TfrmPTN3500::MemFileSave(const QString& path)
{
    // Every save, also one to the known file without the dialog, names the file
    // kind in the dialog's later titles.
    savedOnce_ = true;
    const MemoryCells::Bytes bytes = cells().toBytes();
    if (!bytes.ok()) {
        conversionError(cells().hexText(bytes.failedAddress));
        return false;
    }
    Pca9500MemFile file;
    file.eepromAddress = eepromAddress_;
    file.writeTimeMs = static_cast<std::uint16_t>(spnCycleTime_->value());
    file.data = bytes.bytes;
    file.portAddress = portAddress_;
    // A port field that is not a complete byte is saved as FF.
    file.portValue = edtIO_->byte().value_or(0xFF);
    const FileResult result = saveWholeFile(path, writePca9500MemFile(file));
    // On a write error the message is shown, and savePath_ and modified_ stay as they were.
    if (!result.ok) {
        context().prompter->inform(this, windowTitle(), result.error);
        return false;
    }
    savePath_ = path;
    modified_ = false;
    return true;
}

bool TfrmPTN3500::save(bool askForName)
{
    QString path = savePath_;
    // The dialog appears for Save As and for any save with no known path. Cancelling it returns
    // false, which also keeps canClose from closing the window.
    if (askForName || path.isEmpty()) {
        // The first use of the dialog is titled "Save As...", later ones name the file kind.
        const QString title = savedOnce_ ? QStringLiteral("Save PTN350x Data As") : QStringLiteral("Save As...");
        path = context().prompter->saveFileName(this, title, QString(), QStringLiteral("Mem files (*.mem)"),
                                                QStringLiteral("mem"));
        if (path.isEmpty())
            return false;
    }
    return MemFileSave(path);
}

void TfrmPTN3500::mnuSaveClick()
{
    (void)save(false);
}

void TfrmPTN3500::mnuSaveAsClick()
{
    (void)save(true);
}

}  // namespace tw

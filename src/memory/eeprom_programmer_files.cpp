// The EEPROM windows' File menu: Open and Save As with their dialogs, and the
// Intel HEX and binary readers and writers both windows use. The file type
// chosen in the dialog, not the name's extension, picks the reader or writer;
// each window brings its own .mem layout. A file that cannot be read whole
// changes nothing.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "memory/eeprom_programmer.h"
#include "formats/file_io.h"
#include "formats/intel_hex.h"
#include "formats/memory_files.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"

namespace tw {

namespace {

// typeOf relies on the order of these filters: position 0 is mem, 1 is hex and 2 is bin. Both
// dialogs start on the first filter.
const QString kFilter = QStringLiteral("mem files (*.mem);;hex files (*.hex);;bin files (*.bin)");

enum class FileType { Mem, Hex, Bin };

// The filter string the dialog hands back is looked up by its position in kFilter. Index 0, and
// any string not found (indexOf gives -1), select Mem. For example, "bin files (*.bin)" is at
// index 2, so Bin.
FileType typeOf(const QString& chosen)
{
    const QStringList types = kFilter.split(QStringLiteral(";;"));
    switch (types.indexOf(chosen)) {
    case 1:
        return FileType::Hex;
    case 2:
        return FileType::Bin;
    default:
        return FileType::Mem;
    }
}

}  // namespace

void EepromProgrammer::addOpenAndSaveAs(const char* saveAsName)
{
    connect(addFileMenuItem("mnuOpen", QStringLiteral("Open")), &QAction::triggered, this,
            &EepromProgrammer::mnuOpenClick);
    connect(addFileMenuItem(saveAsName, QStringLiteral("Save As...")), &QAction::triggered, this,
            &EepromProgrammer::saveAs);
    // The separator goes just before the mnuClose action, which sets Open and Save As apart from
    // Close. If findChild finds no such action, the null argument makes the separator go at the
    // end.
    fileMenu()->insertSeparator(fileMenu()->findChild<QAction*>(QStringLiteral("mnuClose")));
}

void EepromProgrammer::mnuOpenClick()
{
    context().status->ResetWarning();
    // On first use the dialog starts on the .mem filter. After that it starts on the last type
    // that led to a chosen path.
    if (openFileType_.isEmpty())
        openFileType_ = kFilter.section(QStringLiteral(";;"), 0, 0);
    // The dialog works on a copy and may change it to the filter the user picked. openFileType_
    // takes that choice only once a path comes back, so a cancel (empty path) keeps both the old
    // type and the old folder.
    QString type = openFileType_;
    const QString path =
        context().prompter->openFileOfType(this, QStringLiteral("Open EEPROM File"), lastFolder_, kFilter, type);
    if (path.isEmpty())
        return;
    openFileType_ = type;
    // The folder is remembered even when the reader then refuses the file.
    lastFolder_ = QFileInfo(path).absolutePath();
    bool loaded = false;
    switch (typeOf(type)) {
    case FileType::Mem:
        loaded = OpenMemFile(path);
        break;
    case FileType::Hex:
        loaded = OpenHexFile(path);
        break;
    case FileType::Bin:
        loaded = OpenBinFile(path);
        break;
    }
    // The caption names the file the grid now holds; a refused file is not that.
    if (loaded)
        setWindowTitle(QFileInfo(path).absoluteFilePath());
}

void EepromProgrammer::saveAs()
{
    context().status->ResetWarning();
    if (saveFileType_.isEmpty())
        saveFileType_ = kFilter.section(QStringLiteral(";;"), 0, 0);
    QString type = saveFileType_;
    // The dialog is preset with the last saved or hex-opened file. Without one it gets only the
    // last folder.
    const QString preset = savePath_.isEmpty() ? lastFolder_ : savePath_;
    const QString path =
        context().prompter->saveFileOfType(this, QStringLiteral("Save EEPROM Data As"), preset, kFilter, type);
    if (path.isEmpty())
        return;
    saveFileType_ = type;
    // The chosen type is kept even when the write fails. The path, the folder and the caption
    // change only after a writer reports success.
    bool saved = false;
    switch (typeOf(type)) {
    case FileType::Mem:
        saved = MemFileSave(path);
        break;
    case FileType::Hex:
        saved = HexFileSave(path);
        break;
    case FileType::Bin:
        saved = BinFileSave(path);
        break;
    }
    if (saved) {
        savePath_ = QFileInfo(path).absoluteFilePath();
        lastFolder_ = QFileInfo(path).absolutePath();
        setWindowTitle(savePath_);
    }
}

std::optional<QByteArray> EepromProgrammer::readFile(const QString& path, const QString& failure)
{
    QString reason;
    // readWholeFile gives either the whole contents or none plus a reason. With none, the Critical
    // box shows the caller's failure text, or the standard message built from the path and the
    // reason. The empty optional is passed back so the caller changes nothing.
    auto contents = readWholeFile(path, &reason);
    if (!contents)
        (void)context().prompter->ask(
            this, QMessageBox::Critical, QStringLiteral("Error"),
            failure.isEmpty() ? QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason) : failure,
            QMessageBox::Ok);
    return contents;
}

bool EepromProgrammer::writeFile(const QString& path, const QByteArray& contents)
{
    const FileResult result = saveWholeFile(path, contents);
    if (!result.ok)
        (void)context().prompter->ask(this, QMessageBox::Critical, QStringLiteral("Error"),
                                      QStringLiteral("Cannot save file \"%1\". %2").arg(path, result.error),
                                      QMessageBox::Ok);
    return result.ok;
}

std::optional<std::vector<std::uint8_t>> EepromProgrammer::gridBytes()
{
    // toBytes converts the cells until one fails. That cell's text goes to conversionError and
    // nothing is returned, so neither HexFileSave nor BinFileSave writes a file.
    MemoryCells::Bytes bytes = cells_->toBytes();
    if (!bytes.ok()) {
        conversionError(cells_->hexText(bytes.failedAddress));
        return std::nullopt;
    }
    return std::move(bytes.bytes);
}

void EepromProgrammer::showInvalidFile(const QString& text)
{
    showStatus(panelMarkup(QStringLiteral("clRed"), text, Align::Center, true));
}

bool EepromProgrammer::OpenHexFile(const QString& path)
{
    // The next Save As offers the file that was opened.
    savePath_ = QFileInfo(path).absoluteFilePath();
    // savePath_ is set above before the read. A file that cannot be read or parsed therefore still
    // becomes the next Save As preset.
    const auto contents = readFile(path);
    if (!contents)
        return false;
    // The reader is given the cell count as the image size. Only on success is the image stored
    // from address 0. A non-empty notice from intelHexBeyondText then shows centred and bold in
    // maroon, and the load still counts as done.
    const IntelHexRead read = readIntelHex(*contents, cells_->size());
    if (read.error == IntelHexRead::Error::None) {
        cells_->setBytes(0, read.image);
        if (const QString beyond = intelHexBeyondText(read); !beyond.isEmpty())
            showStatus(panelMarkup(QStringLiteral("clMaroon"), beyond, Align::Center, true));
        return true;
    }
    // A NotHex result shows the conversion error for the offending text. Every other error shows
    // the red panel text and beeps. In both cases the grid is untouched and the caption stays.
    if (read.error == IntelHexRead::Error::NotHex) {
        conversionError(read.failedText);
        return false;
    }
    showInvalidFile(intelHexErrorText(read));
    context().prompter->beep();
    return false;
}

bool EepromProgrammer::OpenBinFile(const QString& path)
{
    const auto contents = readFile(path);
    if (!contents)
        return false;
    // readBinFile is given the cell count and has no error path here. Any file that was read whole
    // therefore counts as loaded, and its data is stored from address 0.
    cells_->setBytes(0, readBinFile(*contents, cells_->size()).data);
    return true;
}

bool EepromProgrammer::HexFileSave(const QString& path)
{
    const auto bytes = gridBytes();
    // The && stops at a grid conversion failure, so no file is created or replaced then.
    return bytes && writeFile(path, writeIntelHex(*bytes));
}

bool EepromProgrammer::BinFileSave(const QString& path)
{
    const auto bytes = gridBytes();
    return bytes && writeFile(path, writeBinFile(*bytes));
}

}  // namespace tw

// The User Definable Device's files: Open and the recent files, Save and Save
// As of the definition, the register list as text and on paper, Reset Grid.
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

#include "formats/file_io.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "userdevice/long_i2c_window.h"
#include "widgets/hex_field.h"

namespace tw {

namespace {

const QString kDefinitionFilter = QStringLiteral("Definition files (*.def);;All files (*.*)");

}  // namespace

QString TfrmLongI2C::addressText() const
{
    // Saves the last accepted address_, not the field's text. An edited but unchecked field is
    // therefore not what gets saved.
    return hex2(address_);
}

// False only when the user asked to save and the save was cancelled or failed. Answering No
// discards the changes and lets the caller go on.
bool TfrmLongI2C::saveChangesFirst()
{
    if (!modified_)
        return true;
    const auto answer = context().prompter->ask(this, QMessageBox::Question, windowTitle(),
                                                QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return true;
    // A save that was cancelled or failed keeps the definition: nothing is opened.
    if (!save())
        return false;
    closeEditors();
    return true;
}

void TfrmLongI2C::mnuLoadClick()
{
    if (!saveChangesFirst())
        return;
    context().status->ResetWarning();
    const QString path =
        context().prompter->openFileName(this, QStringLiteral("Open Defined Device"), QString(), kDefinitionFilter);
    // An empty path means the dialog was cancelled. Open paints in bands, while recent files use
    // the window colour.
    if (path.isEmpty() || !openFile(path, CellPaint::InfoBand))
        return;
    enterRecent(path);
    currentFile_ = path;
    modified_ = false;
}

void TfrmLongI2C::mru1Click(int entry)
{
    if (entry < 0 || entry >= recent_.paths().size())
        return;
    const QString path = recent_.paths().at(entry);
    // A missing file is dropped from the list before any prompt to save.
    if (!QFileInfo::exists(path)) {
        context().prompter->plainMessage(this, QStringLiteral("File does not exist"));
        recent_.remove(path);
        showRecentFiles();
        return;
    }
    if (!saveChangesFirst())
        return;
    context().status->ResetWarning();
    if (!openFile(path, CellPaint::Window))
        return;
    enterRecent(path);
    currentFile_ = path;
    modified_ = false;
}

bool TfrmLongI2C::openFile(const QString& path, CellPaint definedPaint)
{
    const QFileInfo info(path);
    QString error;
    std::optional<QByteArray> bytes;
    if (info.isDir())
        error = QStringLiteral("it is a folder");
    else
        bytes = readWholeFile(path, &error);
    if (!bytes) {
        context().prompter->plainMessage(this, QStringLiteral("Cannot open %1: %2").arg(path, error));
        return false;
    }
    const DefinitionRead read = readDefinition(ProfileFile::fromBytes(*bytes));
    // A negative MaxRegister refuses the file and leaves the definition untouched. One above 255
    // is loaded clamped, and the warning comes after.
    if (read.problem == DefinitionRead::Problem::MaxRegisterNegative) {
        context().prompter->plainMessage(
            this, QStringLiteral("Cannot open %1: MaxRegister is %2, not a register count from 0 to 255")
                      .arg(path, read.maxRegisterText));
        return false;
    }
    const DefinitionData& d = read.data;
    setAddressText(d.address);  // the field makes it even, or the next transfer refuses it
    definition_.setStoredName(d.name);
    showDeviceName();
    definition_.apply(d.maxRegister, d.values, d.descriptions, definedPaint);
    setWindowTitle(info.fileName());
    refreshRegisterLabel();
    if (read.problem == DefinitionRead::Problem::MaxRegisterLimited)
        warn(QStringLiteral("MaxRegister %1 is above 255: 256 registers read").arg(read.maxRegisterText));
    return true;
}

void TfrmLongI2C::mnuSaveClick()
{
    (void)save();
}

void TfrmLongI2C::mnuSaveAsClick()
{
    (void)saveAs();
}

bool TfrmLongI2C::save()
{
    // A definition never saved goes to Save As.
    if (currentFile_.isEmpty())
        return saveAs();
    if (!saveInto(currentFile_, DefinitionWrite::Save))
        return false;
    enterRecent(currentFile_);
    modified_ = false;
    return true;
}

bool TfrmLongI2C::saveAs()
{
    const QString path = context().prompter->saveFileName(this, QStringLiteral("Save Device Information"),
                                                          saveAsProposal_, kDefinitionFilter, QStringLiteral("def"));
    if (path.isEmpty())
        return false;
    // The path is remembered even if writing fails, so the next Save As offers it again.
    saveAsProposal_ = path;
    if (!saveInto(path, DefinitionWrite::SaveAs))
        return false;
    enterRecent(path);
    modified_ = false;
    return true;
}

// Each failing step shows a message and returns false. The file on disk is only touched by
// saveWholeFile.
bool TfrmLongI2C::saveInto(const QString& path, DefinitionWrite how)
{
    // Writing into an existing file keeps whatever it holds besides the definition.
    ProfileFile file;
    if (QFileInfo::exists(path)) {
        QString error;
        const auto bytes = QFileInfo(path).isDir() ? std::nullopt : readWholeFile(path, &error);
        if (!bytes) {
            context().prompter->plainMessage(this, QStringLiteral("Cannot save into %1: %2").arg(path, error));
            return false;
        }
        file = ProfileFile::fromBytes(*bytes);
    }
    // Only the definition's entries are replaced in the file content read above.
    writeDefinition(file, definition_.data(addressText()), how);
    const ProfileFile::Bytes out = file.toBytes();
    // Encoding is checked before anything is written, so an unwritable character leaves the file
    // as it was.
    if (!out.ok()) {
        context().prompter->plainMessage(
            this, QStringLiteral("Nothing was saved: %1 is a Windows-1252 file, which cannot hold the character \"%2\"")
                      .arg(path, QString(*out.unwritable)));
        return false;
    }
    const FileResult saved = saveWholeFile(path, out.bytes);
    if (!saved.ok) {
        context().prompter->plainMessage(this, QStringLiteral("Cannot save %1: %2").arg(path, saved.error));
        return false;
    }
    return true;
}

void TfrmLongI2C::mnuSaveASCIIClick()
{
    const QString path = context().prompter->saveFileName(this, QStringLiteral("Save Register Data in Text Format"),
                                                          QString(), QStringLiteral("Text files (*.txt);;All files (*.*)"),
                                                          QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    // A fresh file: nothing of an earlier export stays in it.
    const FileResult saved = saveWholeFile(path, registerTextExport(definition_.data(addressText())).toBytes().bytes);
    if (!saved.ok)
        context().prompter->plainMessage(this, QStringLiteral("Cannot save %1: %2").arg(path, saved.error));
}

void TfrmLongI2C::mnuPrintClick()
{
    const std::unique_ptr<QPrinter> printer = choosePrinter(this);
    if (!printer)
        return;
    printLines(*printer, registerPrintLines(windowTitle(), definition_.data(addressText())));
}

void TfrmLongI2C::printLines(QPrinter& printer, const QStringList& lines)
{
    QPainter painter(&printer);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), &printer);
    // Page height is in printer pixels, matching metrics built for the printer device.
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        // y is the baseline of the next line. A new page starts when that line's descent would
        // pass the page bottom, and the line is then drawn at the top.
        if (y + metrics.descent() > pageHeight) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

void TfrmLongI2C::ResetGridClick()
{
    const auto answer = context().prompter->ask(this, QMessageBox::Question, windowTitle(),
                                                QStringLiteral("Are you sure you want to reset the grid?"),
                                                QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Open editors are closed first, so none commits its text into the reset grid.
    closeEditors();
    definition_.reset();
    selectRegister(0);
    // With no current file, the next Save asks for a path. The stored name is kept, since reset
    // leaves it.
    currentFile_.clear();
    modified_ = false;
    setWindowTitle(QStringLiteral("Unknown Device"));
    refreshRegisterLabel();
}

}  // namespace tw

/*
 * Builds the PCF8570 window on Memory256Window. It adds an I²C address combo of eight entries
 * beside the base's word, transfer and preset groups. Write All sends all 256 grid bytes in one
 * transaction from word address 0, reading each cell only as it goes out. Open loads a .mem file
 * into the grid and picks the combo entry for the file's address. Save As converts the whole grid
 * first, then writes it together with the currently selected slave address.
 */
#include "memory/pcf8570_window.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "bus/transaction.h"
#include "formats/file_io.h"
#include "formats/memory_files.h"
#include "memory/memory_grid.h"
#include "services/prompter.h"
#include "services/status_model.h"
#include "services/status_table.h"
#include "widgets/address_combo.h"

namespace tw {

namespace {

// Handed to the Memory256Window base as the window's texts.
const Memory256Texts kTexts{
    "Enter a single two digit Hex number into each cell",
    "Word Address",
    " Subaddress of active cell",
    "Write byte defined by Byte Address",
    "btnFill",
    "Fill grid with data",
    "Preset",
    "btnReadClick",
};

const QString kFilter = QStringLiteral("Mem files (*.mem);;All files (*.*)");

}  // namespace

TfrmMemory::TfrmMemory(AppContext& context) : Memory256Window(context, kTexts)
{
    setWindowTitle(QStringLiteral("PCF8570 256 Byte Static RAM"));
    // Activation, Close All and closing leave status panel 0 as it is.
    setResetsWarning(false);

    auto* grbAddress = new QGroupBox(QStringLiteral("I²C Address"), this);
    setHint(grbAddress, QStringLiteral(" Device I²C Address"));
    // Eight entries from 0xA0. Entry n stands for 0xA0 + 2n, as the Open mapping below and
    // FormCreate's entry 7 for 0xAE show.
    AddressCombo* combo = makeAddressCombo(addressItems(0xA0, 8));
    setHint(combo, QStringLiteral(" Device I²C Address"));
    (new QVBoxLayout(grbAddress))->addWidget(combo);

    auto* side = new QVBoxLayout;
    side->addWidget(grbAddress);
    side->addWidget(wordGroup());
    side->addWidget(transferButtons());
    side->addWidget(presetGroup());
    side->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(memoryGroup(), 0, Qt::AlignTop);
    layout->addLayout(side);
    layout->addStretch(1);

    connect(addFileMenuItem("mnuOpen", QStringLiteral("Open")), &QAction::triggered, this, &TfrmMemory::mnuOpenClick);
    connect(addFileMenuItem("mnuSaveAs", QStringLiteral("Save As...")), &QAction::triggered, this,
            &TfrmMemory::mnuSaveAsClick);
}

void TfrmMemory::FormCreate()
{
    addressCombo()->selectItem(7);  // 0xAE
    selectAddress(0);
}

void TfrmMemory::FormActivate()
{
    // Maximizes only a sub-window that is in neither state, so a minimized window is left
    // minimized.
    if (QMdiSubWindow* sub = subWindow(); sub && !sub->isMaximized() && !sub->isMinimized())
        sub->showMaximized();
}

std::uint8_t TfrmMemory::memoryAddress() const
{
    return slaveAddress();
}

void TfrmMemory::btnWriteAllClick()
{
    // The slave address is read once, before the transfer starts.
    const std::uint8_t a = slaveAddress();
    bool notANumber = false;
    int badAddress = 0;
    transfer(
        [&] {
            const TransferWatch watch = stage(QStringLiteral("Writing"));
            std::optional<int> cancelledAt;
            Transaction t(*context().adapter);
            // The 0x00 put sets the word address to 0, so the following puts fill bytes 0 to 255
            // in order. If start, address or this put fails, no data is sent.
            if (t.start() && t.address(a) && t.put(0x00)) {
                // The loop ends at the first failed put, because t.ok() turns false.
                for (int i = 0; i < 256 && t.ok(); ++i) {
                    // A cancel ends the write between two bytes; the STOP follows.
                    if (watch.cancelRequested()) {
                        cancelledAt = i;
                        break;
                    }
                    // Each cell is read just before it goes out; one that is no number
                    // ends the write there, and the STOP still follows.
                    const auto value = cells().byteAt(i);
                    if (!value) {
                        notANumber = true;
                        badAddress = i;
                        break;
                    }
                    // Progress advances only for a byte that was accepted.
                    if (t.put(*value))
                        watch.advance(i + 1, 256);
                }
            }
            // STOP is issued on every path: success, failure, cancel or a bad cell.
            const StatusCode code = t.stop();
            (void)cancelled({code, cancelledAt}, TransferKind::Write);
            return code;
        },
        true);
    // Reported only after the transfer has ended. It names the text of the first cell that was not
    // a number.
    if (notANumber)
        conversionError(cells().hexText(badAddress));
}

void TfrmMemory::mnuOpenClick()
{
    // Clears any earlier warning before the dialog opens.
    context().status->ResetWarning();
    const QString path =
        context().prompter->openFileName(this, QStringLiteral("Open 256x8 Memory Device File"), QString(), kFilter);
    if (path.isEmpty())
        return;
    QString error;
    const auto bytes = readWholeFile(path, &error);
    // A file that cannot be read is treated as too short, so it gets the same "Invalid Data File"
    // message as a bad file.
    const Pcf8570MemRead read = bytes ? readPcf8570MemFile(*bytes) : Pcf8570MemRead{MemFileError::TooShort, {}};
    if (read.error != MemFileError::None) {
        showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("Invalid Data File"), Align::Center, true));
        return;
    }
    setWindowTitle(QFileInfo(path).fileName());
    const std::uint16_t address = read.file.address;
    // Only even addresses from 0xA0 to 0xAE match an entry: 0xA6 selects entry 3. Any other
    // address shows "Invalid Address" but still loads the data.
    if (address >= 0xA0 && address <= 0xAE && address % 2 == 0)
        addressCombo()->selectItem((address - 0xA0) / 2);
    else
        showStatus(panelMarkup(QStringLiteral("clRed"), QStringLiteral("Invalid Address"), Align::Center, true));
    // The file's data always goes in from address 0.
    cells().setBytes(0, read.file.data);
}

void TfrmMemory::mnuSaveAsClick()
{
    // Every cell is converted before the save dialog opens, so a bad cell stops the save without
    // asking for a path.
    const MemoryCells::Bytes bytes = cells().toBytes();
    if (!bytes.ok()) {
        conversionError(cells().hexText(bytes.failedAddress));
        return;
    }
    const QString path = context().prompter->saveFileName(this, QStringLiteral("Save 256x8 RAM Data As"), QString(),
                                                          kFilter, QStringLiteral("mem"));
    if (path.isEmpty())
        return;
    // The file records the address selected now, not the one any earlier file held.
    const FileResult result = saveWholeFile(path, writePcf8570MemFile({slaveAddress(), bytes.bytes}));
    if (!result.ok)
        context().prompter->inform(this, QStringLiteral("Save 256x8 RAM Data As"), result.error);
}

}  // namespace tw

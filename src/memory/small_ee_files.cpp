// TfrmSmallEE's own file layout: the small .mem file (one-byte address and page
// size, 24 + n bytes). Open, Save As, Intel HEX and binary it shares with the
// large window.
#include <QComboBox>

#include "formats/memory_files.h"
#include "memory/small_ee.h"

namespace tw {

bool TfrmSmallEE::OpenMemFile(const QString& path)
{
    const auto contents = readFile(path, QStringLiteral("Failed to open or create file"));
    if (!contents)
        return false;
    const SmallMemRead read = readSmallMemFile(*contents);
    if (read.error != MemFileError::None) {
        showInvalidFile(QStringLiteral("Invalid Data File: shorter than its header says"));
        return false;
    }
    const SmallMemFile& file = read.file;
    settings()->setAddressText(hexAddressText(file.address, 2));
    settings()->setPageSize(file.pageSize == 0 ? 8 : file.pageSize);
    settings()->setWriteTimeMs(file.writeTimeMs);
    // Bytes beyond this window's size are not its own; rows beyond the file's keep theirs.
    cells().setBytes(0, std::span(file.data).first(std::min(file.data.size(), std::size_t(cells().size()))));
    return true;
}

bool TfrmSmallEE::MemFileSave(const QString& path)
{
    auto bytes = gridBytes();
    if (!bytes)
        return false;
    bool ok = false;
    const uint address = settings()->cmbDeviceAddress->currentText().toUInt(&ok, 16);
    SmallMemFile file;
    file.address = ok && address <= 0xFF ? static_cast<std::uint8_t>(address) : 0xA0;
    file.pageSize = static_cast<std::uint8_t>(settings()->pageSize());
    file.writeTimeMs = static_cast<std::uint16_t>(settings()->writeTimeMs());
    file.data = std::move(*bytes);
    return writeFile(path, writeSmallMemFile(file));
}

}  // namespace tw

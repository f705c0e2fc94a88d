// TfrmEEPROM's own file layout: the large .mem file (two-byte address, write
// time, device size and page size, 26 + n bytes; 65536 is stored as 0). Open,
// Save As, Intel HEX and binary it shares with the small window.
#include "memory/large_ee.h"
#include "formats/memory_files.h"
#include "services/prompter.h"

namespace tw {

bool TfrmEEPROM::OpenMemFile(const QString& path)
{
    const auto contents = readFile(path);
    if (!contents)
        return false;
    const LargeMemRead read = readLargeMemFile(*contents, cells().size());
    if (read.error != MemFileError::None) {
        showInvalidFile(QStringLiteral("Invalid Data File: shorter than its header says"));
        return false;
    }
    const LargeMemFile& file = read.file;
    settings()->setAddressText(hexAddressText(file.address & 0xFF, 2));
    settings()->setWriteTimeMs(file.writeTimeMs);
    if (read.biggerThanDevice)
        context().prompter->plainMessage(this, QStringLiteral("Data file bigger than device."));
    settings()->setPageSize(file.pageSize);
    // Whole rows of the file, as many as this window has; the other rows keep theirs.
    const std::size_t rows = std::min(file.data.size() / 16, std::size_t(cells().size() / 16));
    cells().setBytes(0, std::span(file.data).first(rows * 16));
    return true;
}

bool TfrmEEPROM::MemFileSave(const QString& path)
{
    auto bytes = gridBytes();
    if (!bytes)
        return false;
    LargeMemFile file;
    file.address = settings()->baseAddress().value_or(0xA0);
    file.writeTimeMs = static_cast<std::uint16_t>(settings()->writeTimeMs());
    file.pageSize = static_cast<std::uint16_t>(settings()->pageSize());
    file.data = std::move(*bytes);
    return writeFile(path, writeLargeMemFile(file));
}

}  // namespace tw

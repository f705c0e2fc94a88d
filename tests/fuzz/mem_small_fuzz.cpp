// The small EEPROM window's .mem layout (24 + n bytes).
#include "formats/memory_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = tw::fuzz::Input(data, size).rest();
    const tw::SmallMemRead read = tw::readSmallMemFile(file);
    if (read.error != tw::MemFileError::None)
        return 0;
    // The data follows a 24-byte header, so an accepted file holds at least 24 + n bytes: 16 data
    // bytes need a file of 40 or more.
    TW_FUZZ_CHECK(24 + static_cast<qsizetype>(read.file.data.size()) <= file.size());

    // The written file must read back with no error and the same address, page size, write time
    // and data.
    const tw::SmallMemRead again = tw::readSmallMemFile(tw::writeSmallMemFile(read.file));
    TW_FUZZ_CHECK(again.error == tw::MemFileError::None);
    TW_FUZZ_CHECK(again.file.address == read.file.address && again.file.pageSize == read.file.pageSize
                  && again.file.writeTimeMs == read.file.writeTimeMs && again.file.data == read.file.data);
    return 0;
}

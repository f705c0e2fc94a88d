// The large EEPROM window's .mem layout (26 + n bytes), read by a window of
// every size the program offers (the first byte picks it): a size field of 0
// means 64 KB only in the 64 KB window.
#include "formats/memory_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::fuzz::Input input(data, size);
    const int deviceBytes = tw::fuzz::pickEepromBytes(input);
    const QByteArray file = input.rest();

    const tw::LargeMemRead read = tw::readLargeMemFile(file, deviceBytes);
    if (read.error != tw::MemFileError::None)
        return 0;
    TW_FUZZ_CHECK(26 + static_cast<qsizetype>(read.file.data.size()) <= file.size());
    TW_FUZZ_CHECK(read.biggerThanDevice == (read.file.data.size() > static_cast<std::size_t>(deviceBytes)));

    const tw::LargeMemRead again = tw::readLargeMemFile(tw::writeLargeMemFile(read.file), deviceBytes);
    TW_FUZZ_CHECK(again.error == tw::MemFileError::None);
    TW_FUZZ_CHECK(again.file.writeTimeMs == read.file.writeTimeMs && again.file.pageSize == read.file.pageSize
                  && again.file.data == read.file.data);
    return 0;
}

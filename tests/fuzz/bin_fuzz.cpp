// A binary image as the EEPROM windows open it, into a device of every size the
// program offers (the first byte picks it).
#include "formats/memory_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::fuzz::Input input(data, size);
    const int deviceBytes = tw::fuzz::pickEepromBytes(input);
    const QByteArray file = input.rest();

    const tw::BinRead read = tw::readBinFile(file, deviceBytes);
    TW_FUZZ_CHECK(read.data.size() <= static_cast<std::size_t>(deviceBytes));
    TW_FUZZ_CHECK(static_cast<qsizetype>(read.data.size()) + read.bytesBeyondDevice == file.size());
    TW_FUZZ_CHECK(tw::writeBinFile(read.data) == file.left(static_cast<qsizetype>(read.data.size())));
    return 0;
}

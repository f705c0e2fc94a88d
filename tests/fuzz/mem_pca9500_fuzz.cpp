// The PCA9500/PCA9501 window's .mem layout (284 bytes).
#include "formats/memory_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tw::Pca9500MemRead read = tw::readPca9500MemFile(tw::fuzz::Input(data, size).rest());
    // Only a file the reader accepts is checked further; a rejected one has nothing to write back.
    if (read.error != tw::MemFileError::None)
        return 0;
    // An accepted file must give exactly 256 data bytes.
    TW_FUZZ_CHECK(read.file.data.size() == 256);

    const tw::Pca9500MemRead again = tw::readPca9500MemFile(tw::writePca9500MemFile(read.file));
    TW_FUZZ_CHECK(again.error == tw::MemFileError::None);
    // Written and read again, the file must keep every field compared here: both addresses, the
    // write time, the data and the port value.
    TW_FUZZ_CHECK(again.file.eepromAddress == read.file.eepromAddress && again.file.writeTimeMs == read.file.writeTimeMs
                  && again.file.data == read.file.data && again.file.portAddress == read.file.portAddress
                  && again.file.portValue == read.file.portValue);
    return 0;
}

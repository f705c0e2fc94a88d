// The PCF8570 window's .mem layout (280 bytes).
#include "formats/memory_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tw::Pcf8570MemRead read = tw::readPcf8570MemFile(tw::fuzz::Input(data, size).rest());
    // A rejected file ends the run; only accepted ones are checked.
    if (read.error != tw::MemFileError::None)
        return 0;
    TW_FUZZ_CHECK(read.file.data.size() == 256);

    // Written back and read again, an accepted file must keep its address and its data bytes
    // unchanged.
    const tw::Pcf8570MemRead again = tw::readPcf8570MemFile(tw::writePcf8570MemFile(read.file));
    TW_FUZZ_CHECK(again.error == tw::MemFileError::None);
    TW_FUZZ_CHECK(again.file.address == read.file.address && again.file.data == read.file.data);
    return 0;
}

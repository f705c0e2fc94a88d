// Intel HEX as the EEPROM windows and tarnwick-cli read it, into a device of
// every size the program offers (the first byte picks it).
#include "formats/intel_hex.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::fuzz::Input input(data, size);
    const int deviceBytes = tw::fuzz::pickEepromBytes(input);

    const tw::IntelHexRead read = tw::readIntelHex(input.rest(), deviceBytes);
    (void)tw::intelHexErrorText(read);
    (void)tw::intelHexBeyondText(read);
    if (read.error != tw::IntelHexRead::Error::None)
        return 0;
    TW_FUZZ_CHECK(read.image.size() == static_cast<std::size_t>(deviceBytes));
    TW_FUZZ_CHECK(read.bytesBeyondDevice >= 0);

    // Whatever was loaded saves and loads again unchanged.
    const tw::IntelHexRead again = tw::readIntelHex(tw::writeIntelHex(read.image), deviceBytes);
    TW_FUZZ_CHECK(again.error == tw::IntelHexRead::Error::None);
    TW_FUZZ_CHECK(again.image == read.image);
    return 0;
}

// The SAA1064 data file (21 bytes).
#include "formats/saa1064_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = tw::fuzz::Input(data, size).rest();
    const auto read = tw::saa1064::readRecord(file);
    if (!read)
        return 0;
    // The record is the file's first bytes; whatever follows them is not read.
    const QByteArray written = tw::saa1064::writeRecord(*read);
    TW_FUZZ_CHECK(written.size() == tw::saa1064::kRecordSize);
    TW_FUZZ_CHECK(written == file.left(tw::saa1064::kRecordSize));
    return 0;
}

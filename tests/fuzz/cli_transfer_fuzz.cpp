// tarnwick-cli transfer's message list, one argument a line.
#include "cli/transfer_syntax.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tw::cli::TransferParse parse = tw::cli::parseTransfer(tw::fuzz::Input(data, size).lines());
    // A rejected message list ends the run here; only a list parseTransfer accepts has to keep the
    // rules checked below.
    if (!parse.ok())
        return 0;
    for (const tw::cli::TransferMessage& message : parse.messages) {
        TW_FUZZ_CHECK(message.address % 2 == 0);
        TW_FUZZ_CHECK(message.length >= 0);
        // Each read message must carry no data bytes, and each write exactly its length of them.
        TW_FUZZ_CHECK(message.read ? message.data.empty()
                                   : message.data.size() == static_cast<std::size_t>(message.length));
    }
    return 0;
}

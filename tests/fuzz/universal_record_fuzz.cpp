// The Universal data file, as the window opens it: the record, then every
// message shown in its boxes and sent, and the sequence it runs.
#include "bus/scripted_adapter.h"
#include "formats/universal_record.h"
#include "fuzz/fuzz_input.h"
#include "tools/universal/universal_body.h"
#include "tools/universal/universal_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = tw::universal::readRecord(tw::fuzz::Input(data, size).rest());
    if (!read)
        return 0;
    for (const tw::universal::Message& message : read->messages) {
        // The window shows at most a body's worth of cells and sends from them.
        const QStringList boxes = tw::universal::split(message.body.left(tw::universal::kMaxBody));
        TW_FUZZ_CHECK(boxes.size() == tw::universal::kCellBoxes);
        tw::ScriptedAdapter bus;
        (void)tw::universal::send(bus, {message.address, message.direction, tw::universal::capture(boxes)});
    }
    for (int n : tw::universal::sequenceNumbers(read->sequence))
        TW_FUZZ_CHECK(n >= 1 && n <= 5);

    // Whatever was read saves and reads again unchanged, as far as the window holds it.
    const auto again = tw::universal::readRecord(tw::universal::writeRecord(*read));
    TW_FUZZ_CHECK(again.has_value());
    for (std::size_t g = 0; g < read->messages.size(); ++g)
        TW_FUZZ_CHECK(again->messages[g].address == read->messages[g].address
                      && again->messages[g].direction == read->messages[g].direction
                      && again->messages[g].body == read->messages[g].body);
    // The older record's sequence field is longer; the window keeps ten characters of it.
    TW_FUZZ_CHECK(again->sequence.left(10) == read->sequence.left(10));
    return 0;
}

// The Universal body rules: a body as a file or the boxes hold it, then a few
// editing keys on chosen cells (the first bytes say which), as the window applies
// them to a row.
#include "bus/scripted_adapter.h"
#include "fuzz/fuzz_input.h"
#include "tools/universal/universal_body.h"
#include "tools/universal/universal_message.h"

namespace {

using Key = std::optional<tw::universal::Edit> (*)(QStringList, int);
const Key kKeys[] = {tw::universal::insertKey, tw::universal::deleteKey, tw::universal::sKey, tw::universal::rKey,
                     tw::universal::wKey};

void checkBoxes(const QStringList& boxes)
{
    TW_FUZZ_CHECK(boxes.size() == tw::universal::kCellBoxes);
    TW_FUZZ_CHECK(tw::universal::capture(boxes).size() <= tw::universal::kMaxBody);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::fuzz::Input input(data, size);
    struct Stroke {
        Key key;
        int cell;
    };
    std::vector<Stroke> strokes(input.takeByte() % 8);
    for (Stroke& stroke : strokes) {
        stroke.key = input.pick(kKeys);
        stroke.cell = input.takeByte() % tw::universal::kCellBoxes;
    }
    const QString body = QString::fromUtf8(input.rest());

    QStringList boxes = tw::universal::split(body.left(tw::universal::kMaxBody));
    checkBoxes(boxes);
    for (const Stroke& stroke : strokes) {
        // The window completes the cell the user leaves before a key acts.
        boxes[stroke.cell] = tw::universal::completeCell(boxes[stroke.cell]);
        if (const auto edit = stroke.key(boxes, stroke.cell)) {
            checkBoxes(edit->boxes);
            TW_FUZZ_CHECK(edit->select >= -1 && edit->select < tw::universal::kCellBoxes);
            boxes = edit->boxes;
        }
    }
    for (int cell = 0; cell < tw::universal::kCellBoxes; ++cell)
        (void)tw::universal::roleOf(boxes, cell);
    (void)tw::universal::isMarker(boxes[0]);
    (void)tw::universal::writeAddress(boxes[0]);

    tw::ScriptedAdapter bus;
    (void)tw::universal::send(bus, {boxes[0], boxes[1], tw::universal::capture(boxes)});
    return 0;
}

// The Expert Mode data file as the window opens it: the lines, the list model
// they fill, each row checked and, when it passes, sent; each row and the
// sequence as the two editors take them up; and the file saved again.
#include "bus/scripted_adapter.h"
#include "formats/expert_file.h"
#include "fuzz/fuzz_input.h"
#include "tools/expert/editor_rules.h"
#include "tools/expert/message_sender.h"
#include "tools/expert/message_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tw::expert;
    const auto document = parseExpertFile(decodeLines(tw::fuzz::Input(data, size).rest()));
    if (!document)
        return 0;

    MessageTable table;
    table.load(document->messages);
    for (int row = 0; row < table.rowCount(); ++row) {
        const MessageFields& message = table.fields(row);
        TW_FUZZ_CHECK(parseMessageLine(messageLine(message)) == message);
        const EditorContent editor = editorContent(message);
        (void)dataFromCells(editor.cells, editor.count);
        if (checkMessage(message))
            continue;
        TW_FUZZ_CHECK(delayMs(message) >= 0 && delayMs(message) <= kMaxDelayMs);
        tw::ScriptedAdapter bus;
        (void)sendRow(bus, message);
    }
    const QString sequence = document->sequence.value_or(QString());
    if (const auto entries = parseSequence(sequence))
        for (int entry : *entries)
            TW_FUZZ_CHECK(entry >= 0 && entry <= 99);
    (void)sequenceFromCells(sequenceCells(sequence));

    // Saved and opened again, the list and the sequence are what they were;
    // empty messages are not written.
    const auto again = parseExpertFile(decodeLines(encodeLines(expertFileLines(document->messages, sequence))));
    TW_FUZZ_CHECK(again.has_value());
    std::vector<MessageFields> kept;
    for (const MessageFields& message : document->messages)
        if (!message.isEmpty())
            kept.push_back(message);
    TW_FUZZ_CHECK(again->messages == kept);
    TW_FUZZ_CHECK(again->sequence == sequence);
    return 0;
}

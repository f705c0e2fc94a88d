// The Expert Mode token language on a row as the grid holds it: one field a
// line (Address, R/W, Stop?, Delay, Data), then the sequence text. A row that
// passes the check is sent, with bytes to read in the queue.
#include "bus/scripted_adapter.h"
#include "fuzz/fuzz_input.h"
#include "tools/expert/expert_tokens.h"
#include "tools/expert/message_sender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tw::expert;
    QStringList fields = tw::fuzz::Input(data, size).lines();
    while (fields.size() < 6)
        fields << QString();
    MessageFields message;
    message.address = fields[0];
    message.rw = fields[1];
    message.stop = fields[2];
    message.delay = fields[3];
    message.data = fields[4];

    const QStringList tokens = splitTokens(message.data);
    for (const QString& token : tokens) {
        const TokenKind write = writeTokenKind(token);
        (void)readTokenKind(token);
        if (write == TokenKind::Byte)
            TW_FUZZ_CHECK(isHexByte(token));
        if (isHexByte(token))
            TW_FUZZ_CHECK(QString::number(hexByte(token), 16).rightJustified(2, QLatin1Char('0'))
                          == token.toLower());
    }
    (void)joinTokens(tokens);
    if (const auto entries = parseSequence(fields[5]))
        for (int entry : *entries)
            TW_FUZZ_CHECK(entry >= 0 && entry <= 99);

    if (checkMessage(message))
        return 0;
    TW_FUZZ_CHECK(delayMs(message) >= 0 && delayMs(message) <= kMaxDelayMs);
    tw::ScriptedAdapter bus;
    bus.queueReads({0x12, 0x34, 0x56});
    const SendOutcome outcome = sendRow(bus, message);
    TW_FUZZ_CHECK(outcome.data.size() == message.data.size() || outcome.code != tw::Status::Ok);
    return 0;
}

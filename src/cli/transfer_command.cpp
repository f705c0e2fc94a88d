// tarnwick-cli transfer: one combined transaction in i2ctransfer's style.
#include "bus/scripted_adapter.h"
#include "bus/transaction.h"
#include "cli/commands.h"
#include "cli/transfer_syntax.h"

namespace tw::cli {

QList<QCommandLineOption> transferOptions()
{
    return {{{QStringLiteral("v"), QStringLiteral("verbose")},
             QStringLiteral("Print the transaction's transcript (S A0 00 Sr A1 [3C] P) on standard error.")}};
}

int runTransfer(const Invocation& call)
{
    const TransferParse parsed = parseTransfer(call.positional);
    if (!parsed.ok())
        return call.usage(parsed.error);
    int exit = 0;
    const auto bus = call.openBus(exit);
    if (!bus)
        return exit;
    // The transcript is written down on the way to the adapter, in the bus monitor's notation.
    ScriptedAdapter recorded(&bus->adapter());
    std::vector<std::vector<std::uint8_t>> reads;
    StatusCode code = Status::Ok;
    {
        Transaction t(recorded);
        for (const TransferMessage& m : parsed.messages) {
            // The read bit is ORed into the address byte, so a read at 0xA0 goes out as 0xA1. Each
            // message begins with a start, which is a repeated start after the first message.
            if (!t.start() || !t.address(static_cast<std::uint8_t>(m.address | (m.read ? 1 : 0))))
                break;
            if (m.read) {
                // The buffer is sized to the requested length before the read fills it, and it is
                // kept for printing.
                reads.emplace_back(static_cast<std::size_t>(m.length));
                if (!t.read(reads.back()))
                    break;
            } else {
                // A failed byte only breaks this inner loop; the t.ok() check below then ends the
                // message loop.
                for (std::uint8_t byte : m.data)
                    if (!t.put(byte))
                        break;
            }
            if (!t.ok())
                break;
        }
        // stop is reached even after a break, and its status becomes the command's result.
        code = t.stop();
    }
    // The transcript is printed before any failure message, so a failed transaction still shows
    // how far it got.
    if (call.parser.isSet(QStringLiteral("verbose")))
        call.io.err << QString::fromStdString(recorded.transcript()) << '\n';
    if (code != Status::Ok)
        return call.fail(code, statusMessage(code, bus->adapter().AdapterPresent()));
    // Each read message prints one line of its bytes, in order; write messages print nothing.
    for (const auto& bytes : reads) {
        QStringList texts;
        for (std::uint8_t b : bytes)
            texts << hexText(b);
        call.io.out << texts.join(QLatin1Char(' ')) << '\n';
    }
    return 0;
}

}  // namespace tw::cli

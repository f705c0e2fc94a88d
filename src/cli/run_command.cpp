// tarnwick-cli run: the messages of an Expert Mode data file, in order or by
// the file's sequence, each with its transcript and status.
#include <QFileInfo>

#include "bus/bus_delay.h"
#include "bus/scripted_adapter.h"
#include "cli/commands.h"
#include "formats/expert_file.h"
#include "formats/file_io.h"
#include "tools/expert/message_sender.h"

namespace tw::cli {

QList<QCommandLineOption> runOptions()
{
    return {{{QStringLiteral("s"), QStringLiteral("sequence")},
             QStringLiteral("Send the messages the file's Sequence: line names, in its order, instead of the list.")}};
}

int runRun(const Invocation& call)
{
    // Exactly one FILE is accepted; none or several is a usage error.
    if (call.positional.size() != 1)
        return call.usage(QStringLiteral("expected one Expert Mode data FILE"));
    const QString path = call.positional.front();
    QString error;
    const auto bytes = readWholeFile(path, &error);
    if (!bytes)
        return call.fail(kUsageExit, QStringLiteral("cannot read '%1': %2").arg(path, error));
    // A file that cannot be parsed exits with the invalid-file status, not the usage status.
    const auto document = expert::parseExpertFile(expert::decodeLines(*bytes));
    if (!document)
        return call.fail(Status::ExpertFileInvalid,
                         QStringLiteral("'%1' is not an Expert Mode data file (status %2)").arg(path).arg(Status::ExpertFileInvalid));

    // The message numbers to send, counting from 1; empty messages are passed over.
    std::vector<int> order;
    // With --sequence, the file must have a Sequence: line made of two-digit message numbers
    // joined by commas; without it, every message is sent in list order.
    if (call.parser.isSet(QStringLiteral("sequence"))) {
        if (!document->sequence)
            return call.fail(kUsageExit, QStringLiteral("'%1' has no Sequence: line").arg(path));
        const auto sequence = expert::parseSequence(*document->sequence);
        if (!sequence)
            return call.fail(kUsageExit, QStringLiteral("'%1': the sequence '%2' is not two-digit message numbers "
                                                        "joined by commas")
                                             .arg(path, *document->sequence));
        order = *sequence;
    } else {
        for (int n = 1; n <= static_cast<int>(document->messages.size()); ++n)
            order.push_back(n);
    }
    // A number outside the file, or a message with empty data, gives null. Such numbers in a
    // sequence are skipped both in the check and when sending.
    auto messageAt = [&](int n) -> const expert::MessageFields* {
        if (n < 1 || n > static_cast<int>(document->messages.size()))
            return nullptr;
        const auto& m = document->messages[static_cast<std::size_t>(n - 1)];
        return m.data.isEmpty() ? nullptr : &m;
    };
    // Every message is checked before the first goes out, so a bad line never
    // leaves half a job done.
    for (int n : order)
        if (const auto* m = messageAt(n))
            if (const auto problem = expert::checkMessage(*m))
                return call.fail(kUsageExit, QStringLiteral("'%1': message %2 cannot be sent: %3 '%4'")
                                                 .arg(path)
                                                 .arg(n)
                                                 .arg(problem->field, problem->text));

    int exit = 0;
    const auto bus = call.openBus(exit);
    if (!bus)
        return exit;
    // The wrapper records a transcript of each call on its way to the bus adapter.
    ScriptedAdapter recorded(&bus->adapter());
    SpinDelay delay;
    bool busHeld = false;
    for (int n : order) {
        const auto* m = messageAt(n);
        if (!m)
            continue;
        // The transcript is cleared before each message, so each output line shows only that
        // message's traffic.
        recorded.clearTranscript();
        const expert::SendOutcome outcome = expert::sendRow(recorded, *m);
        // Only the last message sent decides whether the bus is left held.
        busHeld = outcome.busHeld;
        call.io.out << n << ": " << QString::fromStdString(recorded.transcript()) << " | "
                    << statusMessage(outcome.code, bus->adapter().AdapterPresent()) << '\n';
        call.io.out.flush();
        // The first failing message ends the run with its status, and no later message is sent.
        if (outcome.code != Status::Ok)
            return outcome.code;
        // A message's delay is waited only after it succeeds, converted from milliseconds.
        delay.I2CDelay(expert::delayMs(*m) * 1000);
    }
    // A last message without STOP would leave the bus held after the program ends.
    if (busHeld) {
        recorded.clearTranscript();
        recorded.I2CStop();
        call.io.out << "end: " << QString::fromStdString(recorded.transcript()) << " | bus released\n";
    }
    return 0;
}

}  // namespace tw::cli

/*
 * Entry point of tarnwick-cli. runCli parses the command line twice: first with a global parser
 * that stops at the first positional argument, which must name an entry of kCommands, then with a
 * parser holding that command's options plus the shared bus options. The bus options from both
 * passes are merged into one BusArgs, with the command pass winning. The command's run function
 * gets an Invocation carrying its parser, positional arguments, bus settings and the output
 * streams. Usage errors end through Invocation::usage with kUsageExit, bus failures through fail
 * with the bus status code as the exit status.
 */
#include "cli/cli_main.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <array>
#include <cstdio>
#include <unistd.h>

#include "cli/commands.h"

namespace tw::cli {

namespace {

constexpr const char* kProgram = "tarnwick-cli";

// Each entry holds the name, synopsis, one-line summary, long description, options function and
// run function. Their order here is the order of the help listing and of the lookup in runCli.
const std::array<Command, 4> kCommands{{
    {"scan", "[options]", "probe every address and print the grid of those that answer",
     "Probes every 7-bit address the safe way (a one-byte read where a write could move an\n"
     "EEPROM's address pointer, an address-only write elsewhere) and prints the grid of\n"
     "addresses that answered on standard output, as i2cdetect does. The reserved addresses\n"
     "0x00-0x07 and 0x78-0x7F are left alone unless --all is given.",
     scanOptions, runScan},
    {"transfer", "[options] MESSAGE...",
     "one combined transaction; the bytes read go to standard output",
     "Sends the messages as one transaction: a repeated START between them, one STOP at\n"
     "the end. A message is wLENGTH[@ADDRESS] followed by LENGTH bytes, or rLENGTH[@ADDRESS].\n"
     "ADDRESS is the 8-bit write address (0xA0; a read sends 0xA1); a message without one\n"
     "goes to the previous message's address. Bytes are 0x00-0xFF or 0-255; a byte ending in\n"
     "'+', '-' or '=' fills the rest of its message counting up, down or repeating it.\n"
     "Each read prints one line of its bytes, \"0x3C 0x00\".\n\n"
     "Example: tarnwick-cli transfer w2@0xA0 0x00 0x10 r4",
     transferOptions, runTransfer},
    {"eeprom", "[options] read|write|verify FILE", "read, write or verify a serial EEPROM against a file",
     "read   reads the whole EEPROM into FILE (an existing FILE needs --force)\n"
     "write  writes FILE into the EEPROM page by page, then reads it back and compares\n"
     "verify reads the EEPROM and compares it with FILE\n\n"
     "FILE is Intel HEX (.hex), a binary image (.bin) or the program's memory file (.mem),\n"
     "by its extension or --format. Addresses a HEX file leaves out, and the end of a\n"
     "binary image shorter than the EEPROM, are written as 0xFF; a file larger than the\n"
     "EEPROM is refused. A progress bar goes to standard error when it is a terminal.\n"
     "A verify that finds a difference ends with status 153.\n\n"
     "Example: tarnwick-cli eeprom write --size 24C256 --address 0xA0 image.hex",
     eepromOptions, runEeprom},
    {"run", "[options] FILE", "send the messages of an Expert Mode file",
     "Sends the messages of an Expert Mode data file in order, passing over empty ones (or\n"
     "the messages its Sequence: line names, with --sequence), each followed by its delay,\n"
     "and prints each message's transcript and status on standard output:\n"
     "  1: S A0 00 12 TH 34 P | Transmission successful (status 0)\n"
     "Every message is checked before the first is sent. The first failure ends the run\n"
     "with its status code; a file with another first line ends it with status 72.",
     runOptions, runRun},
}};

QList<QCommandLineOption> busOptions()
{
    // Both parsers get these options, which is what lets the bus options stand before or after the
    // command.
    return {
        {QStringLiteral("adapter"),
         QStringLiteral("sim (the simulated board, default), parport[:WIRING] (a parallel-port adapter) or "
                        "i2cdev:N (the kernel's bus /dev/i2c-N)."),
         QStringLiteral("ADAPTER")},
        {QStringLiteral("port"),
         QStringLiteral("LPT1, LPT2, LPT3 or a base address such as 0x378; default: the first port "
                        "where the adapter answers."),
         QStringLiteral("PORT")},
        {QStringLiteral("frequency"), QStringLiteral("I2C clock in kHz, 1 to 100 (default 100)."),
         QStringLiteral("KHZ")},
        {QStringLiteral("fresh-board"),
         QStringLiteral("Start every simulated chip from power-on, EEPROMs erased, instead of the "
                        "contents kept from earlier runs.")},
    };
}

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
const QCommandLineOption kVersion(QStringLiteral("version"), QStringLiteral("Show the version."));

// The option list of QCommandLineParser's help, without its usage line.
QString optionsText(const QList<QCommandLineOption>& options)
{
    // A throwaway parser yields Qt's help text for just these options. Text without an "Options:"
    // heading gives an empty string.
    QCommandLineParser parser;
    parser.addOptions(options);
    const QString text = parser.helpText();
    const auto at = text.indexOf(QLatin1String("Options:"));
    return at < 0 ? QString() : text.mid(at);
}

QString generalHelp()
{
    QString text = QStringLiteral(
        "Usage: %1 [options] COMMAND [ARGS]\n"
        "Works with I2C chips from scripts and test rigs: on the simulated board by default,\n"
        "on a parallel-port adapter or on a bus the kernel drives (/dev/i2c-N).\n\nCommands:\n")
                       .arg(QLatin1String(kProgram));
    for (const Command& c : kCommands)
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c.name), -9).arg(QLatin1String(c.summary));
    text += QLatin1Char('\n') + optionsText(QList<QCommandLineOption>{kHelp, kVersion} + busOptions());
    text += QStringLiteral(
                "\nThe bus options may also follow the command. Run '%1 COMMAND --help' for a\n"
                "command's own options.\n\nExit status: 0 on success, the bus status code of a failure (1 address "
                "not acknowledged,\n2 data not acknowledged, 153 verify error, ...), 2 for a usage error or "
                "a file that\ncannot be used.\n")
                .arg(QLatin1String(kProgram));
    return text;
}

QString commandHelp(const Command& c)
{
    return QStringLiteral("Usage: %1 %2 %3\n%4\n\n%5")
        .arg(QLatin1String(kProgram), QLatin1String(c.name), QLatin1String(c.synopsis), QLatin1String(c.summary),
             QLatin1String(c.description))
        + QStringLiteral("\n\n") + optionsText(QList<QCommandLineOption>{kHelp} + c.options() + busOptions());
}

// The bus options a parser saw, over what an earlier parser saw.
bool takeBusArgs(const QCommandLineParser& parser, BusArgs& bus, QString& error)
{
    // Only options that were set overwrite bus. A value from the global pass therefore survives a
    // command pass that does not repeat it, and one given after the command replaces it.
    if (parser.isSet(QStringLiteral("adapter"))) {
        const auto adapter = parseAdapter(parser.value(QStringLiteral("adapter")), &error);
        if (!adapter)
            return false;
        bus.adapter = *adapter;
    }
    if (parser.isSet(QStringLiteral("port"))) {
        const auto port = parsePort(parser.value(QStringLiteral("port")), &error);
        if (!port)
            return false;
        bus.port = port;
    }
    if (parser.isSet(QStringLiteral("frequency"))) {
        const QString text = parser.value(QStringLiteral("frequency"));
        // parseNumber caps the value at 100 and refuses non-numbers; zero is refused here, leaving
        // 1 to 100.
        const auto kHz = parseNumber(text, 100);
        if (!kHz || *kHz < 1) {
            error = QStringLiteral("'%1' is not a frequency from 1 to 100 kHz").arg(text);
            return false;
        }
        bus.frequencyKHz = static_cast<int>(*kHz);
    }
    // This only ever turns the flag on, so a later pass cannot clear it.
    if (parser.isSet(QStringLiteral("fresh-board")))
        bus.freshBoard = true;
    return true;
}

}  // namespace

int Invocation::usage(const QString& text) const
{
    // With no command yet the hint is "tarnwick-cli --help", otherwise for example "tarnwick-cli
    // scan --help".
    io.err << kProgram << ": " << text << '\n'
           << "Try '" << kProgram << (command.isEmpty() ? "" : " ") << command << " --help' for more information.\n";
    // The stream is flushed at once because QTextStream buffers what it is given.
    io.err.flush();
    return kUsageExit;
}

int Invocation::fail(int code, const QString& text) const
{
    io.err << kProgram << ": " << text << '\n';
    io.err.flush();
    // The given code becomes the exit status, as with the bus status code from openBus.
    return code;
}

std::unique_ptr<CliBus> Invocation::openBus(int& exitCode) const
{
    StatusCode code = Status::Ok;
    QString message;
    auto bus = CliBus::open(this->bus, code, message);
    // exitCode is written only on failure; on success the caller's value is left as it was.
    if (!bus)
        exitCode = fail(code, message);
    return bus;
}

int runCli(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The last member records whether standard error is a terminal, which decides whether the
    // eeprom command shows its progress bar.
    const Io io{out, err, isatty(fileno(stderr)) != 0};

    QCommandLineParser global;
    // This makes "-help" read as "--help" rather than as a cluster of one-letter options.
    global.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything after the first positional argument, the command name, stays positional, so this
    // parser does not refuse the command's own options.
    global.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    global.addOption(kHelp);
    global.addOption(kVersion);
    global.addOptions(busOptions());
    // The global Invocation has no command name, so its usage hint points at the general help.
    Invocation call{global, {}, {}, io, {}};
    if (!global.parse(args))
        return call.usage(global.errorText());
    // Help and version are checked before the bus options are taken, so they work even with a bad
    // --adapter.
    if (global.isSet(kHelp)) {
        out << generalHelp();
        return 0;
    }
    if (global.isSet(kVersion)) {
        out << kProgram << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    QString error;
    if (!takeBusArgs(global, call.bus, error))
        return call.usage(error);
    const QStringList rest = global.positionalArguments();
    if (rest.isEmpty())
        return call.usage(QStringLiteral("no command given (scan, transfer, eeprom or run)"));
    // Command names must match exactly, case included.
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const Command& c) { return rest.front() == QLatin1String(c.name); });
    if (found == kCommands.end())
        return call.usage(
            QStringLiteral("'%1' is not a command (scan, transfer, eeprom or run)").arg(rest.front()));

    // This parser keeps Qt's default mode, so the command's options are read wherever they stand
    // among its arguments.
    QCommandLineParser own;
    own.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    own.addOption(kHelp);
    own.addOptions(found->options());
    own.addOptions(busOptions());
    // It starts from the bus settings of the global pass, which this pass may override.
    Invocation command{own, {}, call.bus, io, QString::fromLatin1(found->name)};
    // QCommandLineParser skips its first argument as the program name. The program name is
    // therefore put back in front, and the command name itself is dropped.
    if (!own.parse(QStringList{args.front()} + rest.mid(1)))
        return command.usage(own.errorText());
    // --version is not added to this parser, so after a command it is an unknown option.
    if (own.isSet(kHelp)) {
        out << commandHelp(*found);
        return 0;
    }
    if (!takeBusArgs(own, command.bus, error))
        return command.usage(error);
    command.positional = own.positionalArguments();
    // The command's return value becomes the process exit status.
    return found->run(command);
}

}  // namespace tw::cli

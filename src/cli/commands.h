#pragma once
// What a subcommand gets from the command line, and the subcommands themselves.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli_bus.h"

namespace tw::cli {

// Exit status of a usage error, and of a file that cannot be read or written.
inline constexpr int kUsageExit = 2;

struct Io {
    QTextStream& out;  // what scripts read: bytes, the grid, transcripts
    QTextStream& err;  // messages and progress
    bool errIsTerminal = false;
};

struct Invocation {
    const QCommandLineParser& parser;
    QStringList positional;  // after the subcommand's name
    BusArgs bus;
    Io io;

    // "tarnwick-cli: TEXT" on standard error and the usage exit status, with a
    // pointer to the command's --help.
    int usage(const QString& text) const;
    // "tarnwick-cli: TEXT" on standard error; returns code.
    int fail(int code, const QString& text) const;
    // Opens the bus; on failure tells why and gives nothing (exitCode holds the status).
    [[nodiscard]] std::unique_ptr<CliBus> openBus(int& exitCode) const;
    QString command;
};

struct Command {
    const char* name;
    const char* synopsis;     // "[options] read|write|verify FILE"
    const char* summary;      // one line for the general --help
    const char* description;  // the paragraphs of the command's --help
    QList<QCommandLineOption> (*options)();
    int (*run)(const Invocation&);
};

QList<QCommandLineOption> scanOptions();
int runScan(const Invocation& call);
QList<QCommandLineOption> transferOptions();
int runTransfer(const Invocation& call);
QList<QCommandLineOption> eepromOptions();
int runEeprom(const Invocation& call);
QList<QCommandLineOption> runOptions();
int runRun(const Invocation& call);

}  // namespace tw::cli

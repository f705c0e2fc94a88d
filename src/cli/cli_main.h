#pragma once
// tarnwick-cli's entry: the global options, the choice of subcommand, its own
// options and --help, and the exit status (0 success, a bus failure's status
// code, 2 for a usage error or a file that cannot be used).
#include <QStringList>

namespace tw::cli {

// args as QCoreApplication::arguments() gives them, the program's name first.
[[nodiscard]] int runCli(const QStringList& args);

}  // namespace tw::cli

// tarnwick-cli: the program's bus, chip models and files for scripts, without
// windows. See `tarnwick-cli --help`.
#include <QCoreApplication>

#include "cli/cli_main.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same names as the program, so both share the stored simulated board
    // and the EEPROM contents kept in the user's data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TW_VERSION));
    return tw::cli::runCli(QCoreApplication::arguments());
}

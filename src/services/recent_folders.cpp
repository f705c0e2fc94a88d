/*
 * Stores one folder per lower-case file extension under "LastFolder/<extension>" in the default
 * settings, with "other" for files without one.
 */
#include "services/recent_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace tw {

namespace {

QString keyOf(const QString& fileType)
{
    return QStringLiteral("LastFolder/") + (fileType.isEmpty() ? QStringLiteral("other") : fileType);
}

}  // namespace

QString firstFileType(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9_]+))"));
    const QRegularExpressionMatch match = pattern.match(filter);
    // Only the first pattern counts: "mem files (*.mem);;hex files (*.hex)" gives "mem".
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString recentFolder(const QString& fileType, const QString& fallback)
{
    const QString folder = QSettings().value(keyOf(fileType.toLower())).toString();
    // A remembered folder that has since been deleted gives the fallback.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void rememberFolderOf(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    // Saving "/data/dump.HEX" stores "/data" under "LastFolder/hex".
    QSettings().setValue(keyOf(file.suffix().toLower()), file.absolutePath());
}

}  // namespace tw

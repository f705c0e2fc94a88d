/*
 * Keeps the recent-file list in memory and syncs it with the settings group: load reads the
 * numbered entries, enter and remove edit the list and mark it changed, and save rewrites the
 * group only when marked.
 */
#include "services/recent_files.h"

#include <QSettings>

namespace tw {

namespace {

const QString kGroup = QStringLiteral("MRUS");

}  // namespace

void RecentFiles::load()
{
    QSettings settings(QStringLiteral("Oakhollow"), QStringLiteral("Pellworth"));
    settings.beginGroup(kGroup);
    paths_.clear();
    // Windows compares value names without case; here they are case-sensitive,
    // so both spellings are looked for.
    for (int n = 1; n <= kMaxEntries; ++n) {
        QString path = settings.value(QStringLiteral("MRU%1").arg(n)).toString();
        if (path.isEmpty())
            path = settings.value(QStringLiteral("mru%1").arg(n)).toString();
        // A gap ends the list: with MRU1 and MRU3 stored, only MRU1 is loaded.
        if (path.isEmpty())
            break;
        paths_ << path;
    }
    changed_ = false;
}

void RecentFiles::save() const
{
    if (!changed_)
        return;
    QSettings settings(QStringLiteral("Oakhollow"), QStringLiteral("Pellworth"));
    settings.beginGroup(kGroup);
    // Both spellings of all four names go before writing, so a shorter list leaves no stale entry
    // and only lower-case names remain.
    for (int n = 1; n <= kMaxEntries; ++n) {
        settings.remove(QStringLiteral("mru%1").arg(n));
        settings.remove(QStringLiteral("MRU%1").arg(n));
    }
    settings.setValue(QStringLiteral("numMRUs"), static_cast<int>(paths_.size()));
    for (qsizetype i = 0; i < paths_.size(); ++i)
        settings.setValue(QStringLiteral("mru%1").arg(i + 1), paths_[i]);
}

void RecentFiles::enter(const QString& path)
{
    paths_.removeAll(path);
    paths_.prepend(path);
    // A new fifth entry pushes the oldest off the end.
    while (paths_.size() > kMaxEntries)
        paths_.removeLast();
    changed_ = true;
}

void RecentFiles::remove(const QString& path)
{
    if (paths_.removeAll(path) > 0)
        changed_ = true;
}

}  // namespace tw

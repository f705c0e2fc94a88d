#pragma once
// The User Definable Device's four most recent definition files, most recent
// first, kept in the user's settings (organisation "Oakhollow", application
// "Pellworth", group "MRUS") as "numMRUs" and "mru1".."mruN". Paths compare
// exactly, as the file system does.
#include <QString>
#include <QStringList>

namespace tw {

class RecentFiles {
public:
    static constexpr int kMaxEntries = 4;

    // Reads "MRU1" to "MRU4" (or "mru1"..., as written here) in order until one is missing.
    void load();
    // Writes the list when it changed since it was loaded.
    void save() const;

    [[nodiscard]] const QStringList& paths() const { return paths_; }
    [[nodiscard]] bool changed() const { return changed_; }
    // A path already listed moves to the top; a new one goes on top and a fifth falls off.
    void enter(const QString& path);
    void remove(const QString& path);

private:
    QStringList paths_;
    bool changed_ = false;
};

}  // namespace tw

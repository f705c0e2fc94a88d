#pragma once
// The folder a file of each type was last opened from or saved to, kept in the
// user's settings, so the next file dialog for that type starts there.
#include <QString>

namespace tw {

// The type a dialog starts with: the extension of its filter's first pattern
// ("mem" for "mem files (*.mem);;hex files (*.hex)"), lower case; empty for none.
[[nodiscard]] QString firstFileType(const QString& filter);
// The folder last used for files of that type; `fallback` when there is none
// or it no longer exists.
[[nodiscard]] QString recentFolder(const QString& fileType, const QString& fallback = {});
// Remembers the folder of a file that was chosen, under the file's extension.
void rememberFolderOf(const QString& path);

}  // namespace tw

#pragma once
// Reading and writing whole memory image files. A save goes to a temporary file
// that replaces the target only once everything is written, so a failed save
// (disk full, no permission) leaves the old file as it was.
#include <QByteArray>
#include <QString>
#include <optional>

namespace tw {

struct FileResult {
    bool ok = false;
    QString error;  // the system's reason when it failed
};

[[nodiscard]] std::optional<QByteArray> readWholeFile(const QString& path, QString* error = nullptr);
[[nodiscard]] FileResult saveWholeFile(const QString& path, const QByteArray& contents);
// A record file saved over an existing one: the record replaces the file's
// first bytes and whatever follows it stays, atomically like saveWholeFile. An
// existing file that cannot be read is left alone and reported.
[[nodiscard]] FileResult saveRecordKeepingTail(const QString& path, const QByteArray& record);

}  // namespace tw

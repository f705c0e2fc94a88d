/*
 * Reads whole files into memory and saves them through QSaveFile, which writes to a temporary file
 * and replaces the target only on commit. saveRecordKeepingTail reads the existing file with
 * readWholeFile and hands the merged bytes to saveWholeFile.
 */
#include "formats/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tw {

std::optional<QByteArray> readWholeFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return contents;
}

FileResult saveWholeFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile can report a commit as good after its final
    // flush fell short (a full disk), so every write is checked as it happens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    qint64 written = 0;
    // write may take fewer bytes than asked, so the loop carries on from where it stopped; a
    // failed write discards the temporary file and leaves the target untouched.
    while (written < contents.size()) {
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return {false, reason.isEmpty() ? QStringLiteral("the file could not be written") : reason};
        }
        written += n;
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

FileResult saveRecordKeepingTail(const QString& path, const QByteArray& record)
{
    QByteArray contents = record;
    if (QFileInfo::exists(path)) {
        QString error;
        const auto old = readWholeFile(path, &error);
        if (!old)
            return {false, error};
        // A 100-byte record over a 300-byte file gives the record plus the old bytes 100 to 299;
        // over a shorter file the record alone is saved.
        if (old->size() > contents.size())
            contents += old->mid(contents.size());
    }
    return saveWholeFile(path, contents);
}

}  // namespace tw

#include "startup/read_shell_entry.h"

#include <QFile>
#include <algorithm>

#include "platform/bitmap_reader.h"
#include "platform/regular_file.h"
#include "startup/shell_archive.h"

namespace tavo::startup {

std::optional<QByteArray> ReadShellArchiveFile(const QString& fileName,
                                               const QByteArray& entryName) {
    QFile file(fileName);
    if (!platform::OpenRegularFile(file))
        throw ShellArchiveError(
            QStringLiteral("The shell archive %1 cannot be read").arg(fileName).toStdString());
    // Asked for no more than the file holds: a read of the whole limit would
    // set aside that much memory for an archive of a few kilobytes.
    const qint64 wanted = std::min(file.size(), ShellArchiveLimits::kMaxFileBytes) + 1;
    const QByteArray archive = file.read(wanted);
    if (archive.size() > ShellArchiveLimits::kMaxFileBytes)
        throw ShellArchiveError(
            QStringLiteral("The shell archive %1 is too large").arg(fileName).toStdString());
    return ReadShellArchiveEntry(archive, entryName);
}

void ReadShellEntry(const QString& fileName, const QString& entryName, QImage& bitmap) {
    const auto data = ReadShellArchiveFile(fileName, entryName.toUtf8());
    if (!data)
        return;
    QImage picture = platform::DecodeBitmap(*data);
    if (picture.isNull())
        throw ShellArchiveError(QStringLiteral("The entry \"%1\" of the shell archive is no bitmap")
                                    .arg(entryName)
                                    .toStdString());
    bitmap = std::move(picture);
}

}  // namespace tavo::startup

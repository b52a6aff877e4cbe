#pragma once
// Loading a picture of the shell archive into a bitmap.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace tavo::startup {

// The name of the archive in the player's folder.
inline constexpr char kShellArchiveName[] = "TavoShell.dpi";

// The entry named `entryName` of the archive file `fileName`, as
// ReadShellArchiveEntry reads it; a file that is missing, not a regular file
// or larger than the archive's limit throws ShellArchiveError.
std::optional<QByteArray> ReadShellArchiveFile(const QString& fileName,
                                               const QByteArray& entryName);

// Reads the archive `fileName` and loads the entry named `entryName` into
// `bitmap` as a Windows bitmap file. `bitmap` is unchanged when no entry has
// that name. Throws ShellArchiveError when the archive is damaged or the
// entry is no bitmap.
void ReadShellEntry(const QString& fileName, const QString& entryName, QImage& bitmap);

}  // namespace tavo::startup

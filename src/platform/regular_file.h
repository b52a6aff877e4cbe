#pragma once
// Opening a file for reading only when it is a regular file. A FIFO, a device
// or a socket in a file's place would block the reader until someone writes
// to it, or feed it without end; such a file counts as unreadable at once.

#include <QByteArray>
#include <QFile>
#include <optional>

namespace tavo::platform {

// Opens the file at `path` (in the file system's encoding) read-only and
// returns its descriptor, which the caller closes; -1 when it is missing,
// unreadable or not a regular file.
int OpenRegularFileDescriptor(const QByteArray& path);

// Opens `file` (by its fileName()) read-only. False, with the file closed,
// when it is missing, unreadable or not a regular file.
bool OpenRegularFile(QFile& file);

// The whole content of the regular file `fileName`; nullopt when it cannot be
// opened as above or read.
std::optional<QByteArray> ReadRegularFile(const QString& fileName);

}  // namespace tavo::platform

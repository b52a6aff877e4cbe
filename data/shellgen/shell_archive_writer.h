#pragma once
// Writes the shell archive: a 32-bit little-endian count, then per entry the
// 32-bit name length, the name, the 32-bit size of the data and the data as
// one zlib stream.

#include <QByteArray>
#include <vector>

namespace tavo::shellgen {

struct ShellEntry {
    QByteArray Name;
    QByteArray Data;
};

QByteArray WriteShellArchive(const std::vector<ShellEntry>& entries);

// The zlib stream of `data` alone, at the best compression.
QByteArray Deflate(const QByteArray& data);

// `value` as 4 little-endian bytes.
QByteArray Int32Bytes(qint32 value);

}  // namespace tavo::shellgen

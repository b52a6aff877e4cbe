/*
 * Packs named byte blocks into one archive in memory, keeping their order. WriteShellArchive
 * builds it from Int32Bytes for the numbers and Deflate for the contents.
 */
#include "shell_archive_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace tavo::shellgen {

// 320 is 0x140 and becomes the bytes 40 01 00 00.
QByteArray Int32Bytes(qint32 value) {
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24 & 0xFF)};
    return QByteArray(bytes, 4);
}

QByteArray Deflate(const QByteArray& data) {
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress an entry");
    out.resize(qsizetype(length));
    return out;
}

QByteArray WriteShellArchive(const std::vector<ShellEntry>& entries) {
    QByteArray archive = Int32Bytes(qint32(entries.size()));
    for (const ShellEntry& entry : entries) {
        archive += Int32Bytes(qint32(entry.Name.size()));
        archive += entry.Name;
        // This is the size before compression. The compressed length is not stored, so the next
        // entry begins where the zlib stream ends.
        archive += Int32Bytes(qint32(entry.Data.size()));
        archive += Deflate(entry.Data);
    }
    return archive;
}

}  // namespace tavo::shellgen

#pragma once
// TavoShell.dpi, the archive of the start-up pictures: a 32-bit little-endian
// count, then that many entries, each a 32-bit name length, the name's bytes,
// the 32-bit size of the data after decompression and one zlib stream that
// inflates to exactly that size. Nothing stores the compressed length: the
// next entry begins right after the end of the zlib stream.
//
// The reader checks every length against the bytes it has, caps what any
// entry may inflate to and what the archive as a whole may inflate to, and
// reports a damaged archive as ShellArchiveError.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavo::startup {

class ShellArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ShellArchiveLimits {
    static constexpr qint64 kMaxFileBytes = 16 << 20;
    static constexpr qint64 kMaxEntryBytes = 16 << 20;
    static constexpr qint64 kMaxTotalBytes = 64 << 20;
};

// The data of the entry named `entryName` (letter case counts; of two equal
// names the later one wins), or nothing when no entry has that name. Every
// entry is inflated and checked, also after a match. Throws
// ShellArchiveError when the archive is damaged.
std::optional<QByteArray> ReadShellArchiveEntry(const QByteArray& archive,
                                                const QByteArray& entryName);

}  // namespace tavo::startup

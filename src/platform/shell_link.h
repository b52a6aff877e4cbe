#pragma once
// Shell links (".lnk" shortcut files): the target path stored in a link's
// LinkInfo structure. The reader never reads past the bytes it has; a link
// that is not a regular file, is too large, damaged, or holds no target path
// resolves to an empty path.

#include <QByteArray>
#include <QString>

namespace tavo::platform {

// Links larger than this are not read (real ones hold a few kilobytes).
inline constexpr qint64 kMaxShellLinkBytes = 1 << 20;

// The target of the link file at `linkPath`, in its own letter case; empty
// when it cannot be read.
QString ResolveShortcut(const QString& linkPath);

// The target stored in the bytes of a link: the local base path followed by
// the common path suffix, or, for a link with no local path, the network
// share name and the suffix. Unicode strings are preferred over the
// single-byte ones, which are read as UTF-8 when valid, else Windows-1251.
QString ShellLinkTarget(const QByteArray& link);

}  // namespace tavo::platform

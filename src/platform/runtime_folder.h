#pragma once
// The folder that holds the player's per-user rendezvous files (the
// single-instance socket and its lock).

#include <QString>
#include <optional>

namespace tavo::platform {

// XDG_RUNTIME_DIR when it is set and private to this user; otherwise
// /tmp/tavo-<uid>, created with mode 0700. A folder that is not a real
// directory, belongs to another user, or that others may write to is refused:
// nullopt when no private folder can be had. The result has no trailing "/".
std::optional<QString> UserRuntimeFolder();

// True when `path` is a directory (not a link) owned by the calling user that
// no one else can write to.
bool IsPrivateFolder(const QString& path);

}  // namespace tavo::platform

#pragma once
// The files that a drop, an Open or a hand-off names, with each playlist file
// among them replaced by its entries.

#include <QStringList>
#include <vector>

#include "platform/playlist_file.h"

namespace tavo::playlist {

// `paths` in order, playlists read in place (see platform::ReadPlaylistFile); other
// paths pass unchanged. Playlists that cannot be read and entries skipped
// are reported on standard error, one line per playlist.
std::vector<platform::PlaylistEntry> ExpandPlaylists(const QStringList& paths);

// The paths alone.
QStringList EntryPaths(const std::vector<platform::PlaylistEntry>& entries);

}  // namespace tavo::playlist

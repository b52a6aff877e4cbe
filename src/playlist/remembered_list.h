#pragma once
// The list kept from one run of the player to the next: its lines, the
// current line and the position within it, in an M3U8 file of our own. The
// file stays readable by other players; what only we read sits in comment
// lines ("#TAVO-CURRENT:", "#TAVO-POSITION:", "#TAVO-INFO:").

#include <QString>
#include <optional>
#include <vector>

#include "platform/playlist_file.h"

namespace tavo::playlist {

struct RememberedList {
    std::vector<platform::PlaylistEntry> entries;
    int current = 0;        // the current line
    double position = 0.0;  // seconds into the current line
};

// Writes the list in one step. False when it cannot be written.
bool SaveRememberedList(const QString& fileName, const RememberedList& list);

// The list saved in `fileName`; nullopt when there is none or it cannot be
// read (a missing file, a FIFO, junk, a file over platform::kMaxPlaylistBytes). The
// current line is clamped into the list, the position to 0 or more.
std::optional<RememberedList> LoadRememberedList(const QString& fileName);

}  // namespace tavo::playlist

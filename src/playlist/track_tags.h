#pragma once
// What a track's tag tells about it, and reading it from a file by every tag
// reader the player has.

#include <QString>
#include <cstdint>

namespace tavo::playlist {

struct TrackTags {
    QString Artist;
    QString Title;
    QString Album;
    int32_t TrackNumber = 0;  // 0 when the tag has none
    int32_t Year = 0;         // 0 when the tag has none

    // Whether the tag names the track: an artist or a title.
    bool Names() const { return !Artist.isEmpty() || !Title.isEmpty(); }
};

// The tag of `fileName`. The own readers come first for their formats (ID3v1
// for .mp3, the comment header for .ogg, the ASF header for .wma) and decide
// whenever they find a tag that names the track; TagLib answers otherwise.
// Empty when no tag names the track. Safe to call on several threads at once.
TrackTags ReadTrackTags(const QString& fileName);

}  // namespace tavo::playlist

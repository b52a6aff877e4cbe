#pragma once
// Tags read through TagLib: ID3v2, APEv2, MP4 atoms, Vorbis comments in FLAC,
// Opus and Ogg, RIFF INFO and ID3 chunks in WAV and AIFF, and the rest of
// what TagLib knows. The file is read under a bound of bytes and time.

#include <QString>

#include "playlist/track_tags.h"

namespace tavo::playlist {

// Empty when the file is not a regular file, TagLib does not know its
// format, or the tag is missing or damaged.
TrackTags ReadTagLibTags(const QString& fileName);

}  // namespace tavo::playlist

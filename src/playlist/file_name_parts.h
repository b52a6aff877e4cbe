#pragma once
// Parts of a file name as the track list uses them. Extensions compare
// without regard to ASCII letter case: "Song.MP3" is an ".mp3" file.

#include <QString>

namespace tavo::playlist {

// The extension with its dot ("C:/a/song.Ogg" gives ".Ogg"), empty when the
// name has none.
QString FileExt(const QString& fileName);
// The name without folder and extension ("/music/song.ogg" gives "song").
QString FileStem(const QString& fileName);
// Whether `ext` is `lowerExt` (given in lower case) in any ASCII letter case.
bool ExtIs(const QString& ext, const char* lowerExt);

}  // namespace tavo::playlist

// The display title of a track: "Artist - Title" from its tag, otherwise the
// file name without folder and extension.

#include "playlist/file_name_parts.h"
#include "playlist/id3v1.h"
#include "playlist/ogg_vorbis.h"
#include "playlist/track_list.h"
#include "playlist/wma_file.h"

namespace tavo::playlist {

namespace {

QString TagTitle(const QString& artist, const QString& title) {
    if (artist.isEmpty() && title.isEmpty())
        return {};
    return artist + QStringLiteral(" - ") + title;
}

QString Id3v1Title(const QString& fileName) {
    TID3v1 tag;
    if (!tag.ReadFromFile(fileName) || !tag.Exists)
        return {};
    return TagTitle(tag.Artist, tag.Title);
}

QString OggTitle(const QString& fileName) {
    TOggVorbis tag;
    if (!tag.ReadFromFile(fileName) || !tag.Valid())
        return {};
    return TagTitle(tag.Artist, tag.Title);
}

QString WmaTitle(const QString& fileName) {
    TWMAfile tag;
    if (!tag.ReadFromFile(fileName) || !tag.Valid)
        return {};
    return TagTitle(tag.Artist, tag.Title);
}

}  // namespace

QString GetTrackTitle(const QString& fileName) {
    const QString ext = FileExt(fileName);
    QString title;
    if (ExtIs(ext, ".mp3"))
        title = Id3v1Title(fileName);
    else if (ExtIs(ext, ".ogg"))
        title = OggTitle(fileName);
    else if (ExtIs(ext, ".wma"))
        title = WmaTitle(fileName);
    if (title.isEmpty())
        title = FileStem(fileName);
    // A name that is all extension (".mp3") is shown whole.
    if (title.isEmpty())
        title = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    return title;
}

}  // namespace tavo::playlist

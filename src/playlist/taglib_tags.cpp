#include "playlist/taglib_tags.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <limits>

#include "playlist/bounded_tag_stream.h"

namespace tavo::playlist {

namespace {

// A tag's text items come before its pictures, so a tag cut at the block
// bound still names the track; a hostile tag of millions of tiny items stays
// within a fraction of a second and some tens of megabytes.
constexpr BoundedTagStream::Limits kLimits{int64_t(32) << 20, std::chrono::milliseconds(2000),
                                           int64_t(1) << 20};

QString Text(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString()).trimmed();
}

int32_t Number(unsigned int value) {
    return value > unsigned(std::numeric_limits<int32_t>::max()) ? 0 : int32_t(value);
}

}  // namespace

TrackTags ReadTagLibTags(const QString& fileName) {
    BoundedTagStream stream(fileName, kLimits);
    if (!stream.isOpen())
        return {};
    // Without audio properties TagLib reads the tags only.
    const TagLib::FileRef ref(&stream, false);
    if (ref.isNull())
        return {};
    const TagLib::Tag* tag = ref.tag();
    // A WAV file's tag is its ID3 chunk; its RIFF INFO list answers when that
    // names nothing.
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file());
        wav && (tag == nullptr || (tag->artist().isEmpty() && tag->title().isEmpty())) &&
        wav->hasInfoTag())
        tag = wav->InfoTag();
    if (tag == nullptr)
        return {};
    TrackTags tags;
    tags.Artist = Text(tag->artist());
    tags.Title = Text(tag->title());
    tags.Album = Text(tag->album());
    tags.TrackNumber = Number(tag->track());
    tags.Year = Number(tag->year());
    return tags;
}

}  // namespace tavo::playlist

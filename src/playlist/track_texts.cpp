// The texts the playlist shows for a track: format label and kHz.

#include <cmath>
#include <iterator>

#include "playlist/file_name_parts.h"
#include "playlist/track_list.h"

namespace tavo::playlist {

QString GetFormatTag(const QString& ext) {
    struct Label {
        const char* ext;
        const char* label;
    };
    static constexpr Label kLabels[] = {
        {".mp3", ".:MP3:: "}, {".mp4", ".:MP4:: "}, {".wav", ".:WAV:: "},
        {".wma", ".:WMA:: "}, {".ogg", ".:OGG:: "},
    };
    // Every track of a format shares its label's text.
    static const QString kTexts[] = {
        QString::fromLatin1(kLabels[0].label), QString::fromLatin1(kLabels[1].label),
        QString::fromLatin1(kLabels[2].label), QString::fromLatin1(kLabels[3].label),
        QString::fromLatin1(kLabels[4].label),
    };
    for (size_t i = 0; i < std::size(kLabels); ++i)
        if (ExtIs(ext, kLabels[i].ext))
            return kTexts[i];
    return QStringLiteral(".::None::.");
}

QString KHzText(int32_t freq) {
    return QString::number(static_cast<long long>(std::nearbyint(freq / 1000.0)));
}

}  // namespace tavo::playlist

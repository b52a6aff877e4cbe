// The texts the playlist shows for a track: format label and kHz.

#include <cmath>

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
    for (const Label& l : kLabels)
        if (ExtIs(ext, l.ext))
            return QString::fromLatin1(l.label);
    return QStringLiteral(".::None::.");
}

QString KHzText(int32_t freq) {
    return QString::number(static_cast<long long>(std::nearbyint(freq / 1000.0)));
}

}  // namespace tavo::playlist

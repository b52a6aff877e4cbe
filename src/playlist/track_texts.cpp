// The texts the playlist shows for a track: format label, play time, kHz.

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

QString FormatDuration(int64_t seconds) {
    const int64_t hours = seconds / 3600;
    const int64_t rest = seconds % 3600;
    const long long minutes = rest / 60;
    const long long secs = rest % 60;
    if (hours != 0)
        return QString::asprintf("%2.2lld:%2.2lld:%2.2lld", static_cast<long long>(hours), minutes,
                                 secs);
    return QString::asprintf("%2.2lld:%2.2lld", minutes, secs);
}

QString KHzText(int32_t freq) {
    return QString::number(static_cast<long long>(std::nearbyint(freq / 1000.0)));
}

}  // namespace tavo::playlist

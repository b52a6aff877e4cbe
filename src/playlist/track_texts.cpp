// The kHz text the playlist shows for a track.

#include <cmath>
#include <iterator>

#include "playlist/track_list.h"

namespace tavo::playlist {

QString KHzText(int32_t freq) {
    return QString::number(static_cast<long long>(std::nearbyint(freq / 1000.0)));
}

}  // namespace tavo::playlist

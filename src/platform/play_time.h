#pragma once
// The one rule for play-time texts: the track list's durations, the seek bar
// and the status display all show whole seconds this way.

#include <QString>
#include <cstdint>

namespace tavo::platform {

// "mm:ss" below one hour, "hh:mm:ss" from one hour on; every field at least
// two digits. Negative input keeps C's truncating division, so -1 gives
// "00:-01".
QString FormatDuration(int64_t seconds);

}  // namespace tavo::platform

#pragma once

#include <QString>

namespace tavo::controls {

// "mm:ss" below one hour, "hh:mm:ss" from one hour on; every field at least
// two digits. Negative input keeps C's truncating division, so -1 gives "00:-01".
QString FormatPlayTime(int seconds);

}  // namespace tavo::controls

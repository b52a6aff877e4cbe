#include "startup/wine_fonts.h"

#include <QFontDatabase>

namespace tavo::startup {

// Not "tahomabd.ttf": its outlines are of regular weight (its bold exists
// only as small bitmaps, unevenly spaced), so bold Tahoma is emboldened from
// the regular outlines instead, alike at every size and scale.
int RegisterWineFonts(const QString& folder) {
    int registered = 0;
    for (const char* file : {"tahoma.ttf", "ms_sans_serif.ttf"}) {
        if (QFontDatabase::addApplicationFont(folder + '/' + QLatin1String(file)) >= 0) {
            ++registered;
        }
    }
    return registered;
}

}  // namespace tavo::startup

/*
 * Limits window coordinates and sizes, and moves a window that no screen shows back into the work
 * area. The functions keep no state; all but ScreenGeometries, which asks QGuiApplication, work on
 * their arguments alone.
 */
#include "platform/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace tavo::platform {

int ClampWindowCoordinate(int value) {
    return std::clamp(value, -MaxWindowCoordinate, MaxWindowCoordinate);
}

int ClampWindowSize(int value) {
    return std::clamp(value, 0, MaxWindowCoordinate);
}

QSize FitWindowSize(QSize size, const QRect& workArea) {
    int width = ClampWindowSize(size.width());
    int height = ClampWindowSize(size.height());
    // An empty work area sets no limit beyond the clamp.
    if (!workArea.isEmpty()) {
        width = std::min(width, workArea.width());
        height = std::min(height, workArea.height());
    }
    return {width, height};
}

QPoint KeepOnDesktop(const QRect& window, const QList<QRect>& screens, const QRect& workArea) {
    if (screens.isEmpty() || workArea.isEmpty())
        return window.topLeft();
    for (const QRect& screen : screens) {
        // Any overlap with a screen is enough to leave the window where it is.
        if (screen.intersects(window))
            return window.topLeft();
    }
    // As far into the work area as the window's size allows; a window larger
    // than the area keeps its top left corner in view.
    const int x = std::max(workArea.x(),
                           std::min(window.x(), workArea.x() + workArea.width() - window.width()));
    // In an area from y 0, 1080 high, a 300 high window at 2000 moves to 780; a 1400 high one
    // would get -320 and is held at 0.
    const int y = std::max(
        workArea.y(), std::min(window.y(), workArea.y() + workArea.height() - window.height()));
    return {x, y};
}

QList<QRect> ScreenGeometries() {
    QList<QRect> geometries;
    for (const QScreen* screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}

}  // namespace tavo::platform

#include "platform/window_snap.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace tavo::platform {

namespace {

bool Near(int a, int b) {
    return std::abs(a - b) <= SnapDistance;
}

// The largest left and top that keep a window of `size` inside `area`.
int RightLimit(const QRect& area, QSize size) {
    return area.x() + area.width() - size.width();
}
int BottomLimit(const QRect& area, QSize size) {
    return area.y() + area.height() - size.height();
}

// The work area's left edge, the first rule for both windows.
void SnapToLeftEdge(int& x, const QRect& area) {
    if (Near(area.x(), x))
        x = area.x();
}

// The work area's right, top and bottom edges, in this order: the last rules
// for both windows.
void SnapToOtherEdges(int& x, int& y, QSize size, const QRect& area) {
    if (Near(RightLimit(area, size), x))
        x = RightLimit(area, size);
    if (Near(area.y(), y))
        y = area.y();
    if (Near(BottomLimit(area, size), y))
        y = BottomLimit(area, size);
}

}  // namespace

QPoint SnapMainWindow(QPoint proposed, QSize proposedSize, QSize presentSize, const QRect& workArea,
                      const QRect& playList) {
    int x = proposed.x();
    int y = proposed.y();
    const int playListRight = playList.x() + playList.width();
    const int playListBottom = playList.y() + playList.height();
    SnapToLeftEdge(x, workArea);
    if (Near(x, playListRight))
        x = playListRight;
    if (Near(playList.y(), y + presentSize.height()))
        y = playList.y() - presentSize.height();
    if (Near(y, playListBottom))
        y = playListBottom;
    if (Near(playList.x(), x + presentSize.width()))
        x = playList.x() - presentSize.width();
    SnapToOtherEdges(x, y, proposedSize, workArea);
    return {x, y};
}

QPoint SnapPlayList(QPoint proposed, QSize proposedSize, const QRect& workArea) {
    int x = proposed.x();
    int y = proposed.y();
    SnapToLeftEdge(x, workArea);
    SnapToOtherEdges(x, y, proposedSize, workArea);
    return {x, y};
}

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace tavo::platform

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

}  // namespace

QPoint SnapMainWindow(QPoint proposed, QSize proposedSize, QSize presentSize, const QRect& workArea,
                      const QRect& playList) {
    int x = proposed.x();
    int y = proposed.y();
    const int playListRight = playList.x() + playList.width();
    const int playListBottom = playList.y() + playList.height();
    if (Near(workArea.x(), x))
        x = workArea.x();
    if (Near(x, playListRight))
        x = playListRight;
    if (Near(playList.y(), y + presentSize.height()))
        y = playList.y() - presentSize.height();
    if (Near(y, playListBottom))
        y = playListBottom;
    if (Near(playList.x(), x + presentSize.width()))
        x = playList.x() - presentSize.width();
    if (Near(RightLimit(workArea, proposedSize), x))
        x = RightLimit(workArea, proposedSize);
    if (Near(workArea.y(), y))
        y = workArea.y();
    if (Near(BottomLimit(workArea, proposedSize), y))
        y = BottomLimit(workArea, proposedSize);
    return {x, y};
}

QPoint SnapPlayList(QPoint proposed, QSize proposedSize, const QRect& workArea) {
    int x = proposed.x();
    int y = proposed.y();
    if (Near(workArea.x(), x))
        x = workArea.x();
    if (Near(RightLimit(workArea, proposedSize), x))
        x = RightLimit(workArea, proposedSize);
    if (Near(workArea.y(), y))
        y = workArea.y();
    if (Near(BottomLimit(workArea, proposedSize), y))
        y = BottomLimit(workArea, proposedSize);
    return {x, y};
}

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace tavo::platform

#pragma once
// Where a borderless window lands when it is placed: the main window pulls
// itself onto the edges of the work area and onto the lines of the playlist
// window's edges, the playlist window onto the work area's edges. Each rule
// is tried in turn on what the rules before it left, so a later rule that
// also applies wins. Every placement of the two windows (a drag, a resize,
// the settings) passes through these functions before the window moves.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavo::platform {

// An edge snaps when it is at most this many pixels from a target line.
inline constexpr int SnapDistance = 10;

// `proposed` and `proposedSize`: the place the main window is about to take;
// `presentSize`: its size now; `playList`: the playlist window's present
// rectangle. The playlist tests compare lines only, wherever the windows are.
QPoint SnapMainWindow(QPoint proposed, QSize proposedSize, QSize presentSize, const QRect& workArea,
                      const QRect& playList);

// The playlist window snaps to the work area only.
QPoint SnapPlayList(QPoint proposed, QSize proposedSize, const QRect& workArea);

// The primary screen's area not covered by desktop bars, read anew each time;
// empty without a screen.
QRect WorkArea();

}  // namespace tavo::platform

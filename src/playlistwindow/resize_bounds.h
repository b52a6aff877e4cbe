#pragma once
// The outline of a playlist resize by its grip. The top left corner stays; an
// edge moves with the pointer only while the window stays wider than 275 and
// higher than 150 pixels and the edge stays inside the screen, so a resize
// never gives a window narrower than 276 or lower than 151.

#include <QRect>

namespace tavo::playlist {

inline constexpr int kNarrowestResizeWidth = 275;  // the outline stays wider
inline constexpr int kLowestResizeHeight = 150;    // and higher than these

// One step of the pointer by (dx, dy) applied to `outline`; `screen` is the
// geometry of the screen the window is on.
QRect StepResizeOutline(const QRect& outline, int dx, int dy, const QRect& screen);

}  // namespace tavo::playlist

#pragma once
// Window places and sizes from the settings file, made safe to use: clamped
// into a range in which no sum of places and sizes overflows (X11 keeps
// window places in 16 bits anyway), and a window that would open wholly off
// the desktop moved onto it.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavo::platform {

inline constexpr int MaxWindowCoordinate = 32767;

// Into [-MaxWindowCoordinate, MaxWindowCoordinate].
int ClampWindowCoordinate(int value);
// Into [0, MaxWindowCoordinate].
int ClampWindowSize(int value);

// A window size from the settings, no larger than `workArea` (when there is
// one) in either direction: a size beyond the screen shows nothing more and
// its pixels alone could take gigabytes.
QSize FitWindowSize(QSize size, const QRect& workArea);

// Where `window` should open: where it is when it overlaps one of `screens`
// (or when there is no screen), else the nearest place inside `workArea`.
QPoint KeepOnDesktop(const QRect& window, const QList<QRect>& screens, const QRect& workArea);

// The geometries of all screens, read anew each time.
QList<QRect> ScreenGeometries();

}  // namespace tavo::platform

#pragma once
// The one decision of how many device pixels a skin pixel takes: 1, 2 or 3
// for every window. The windows keep their geometry, hit tests, snapping and
// places in skin pixels (Qt's logical pixels); only drawing uses the scale.
//
// [Main] Scale of config.ini, when it holds 1, 2 or 3, fixes the scale;
// absent (or any other value) the scale follows Qt's: QT_SCALE_FACTOR and the
// screen's device pixel ratio, each rounded to a whole number.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace tavo::platform {

inline constexpr int kMaxDisplayScale = 3;

// [Main] Scale of `configFile`: 1, 2 or 3, or 0 for the automatic scale.
int ReadConfiguredScale(const QString& configFile);

// Run before the application object exists: a configured scale becomes Qt's
// scale factor alone; the automatic one keeps Qt's factors rounded to whole
// numbers, so that no picture is ever drawn at a fraction.
void PrepareDisplayScale(int configured);

// A device pixel ratio as a scale: rounded and kept within 1 ... 3.
int ScaleOfRatio(double devicePixelRatio);

// The scale the windows draw at, from the running application's ratio (1
// without an application).
int DisplayScale();

// A picture of `size` skin pixels at the display scale: its device pixel
// ratio is the scale, so painting on it in skin pixels fills device pixels.
QImage ScaledPicture(QSize size, QImage::Format format, QColor fill);
// The size in skin pixels of a picture of any scale.
QSize SkinSize(const QImage& picture);

}  // namespace tavo::platform

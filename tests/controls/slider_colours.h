#pragma once
// Distinct solid pictures for the sliders: track, resting thumb, held thumb.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "test_pictures.h"

namespace tavo::controls::testing {

inline const QColor kTrack(20, 40, 90);
inline const QColor kSeek(0, 200, 0);
inline const QColor kSeekMove(220, 30, 0);

// The first column of row `y` showing `colour`, or -1.
inline int firstColumnOf(const QImage& image, int y, QColor colour) {
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour.rgb())
            return x;
    return -1;
}

// The first row of column `x` showing `colour`, or -1.
inline int firstRowOf(const QImage& image, int x, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == colour.rgb())
            return y;
    return -1;
}

inline QImage renderWidget(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace tavo::controls::testing

#pragma once
// The main window's bitmaps: "top.bmp", "main.bmp", "spectr.bmp" and the
// volume and position sliders.

#include <QImage>

#include "palette.h"

namespace tavo::skingen {

class MainWindowArt {
  public:
    static QImage Top(const Palette& p);
    static QImage Main(const Palette& p);
    static QImage Spectrum(const Palette& p);
    static QImage VolumeTrack(const Palette& p);
    static QImage VolumeThumb(const Palette& p, bool held);
    static QImage PositionTrack(const Palette& p);
    static QImage PositionThumb(const Palette& p, bool held);
};

}  // namespace tavo::skingen

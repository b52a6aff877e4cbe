#pragma once
// "eqmain.bmp": the equalizer window's background, its on/off button's three
// pictures and the band slider's track and thumbs, each at its catalogue place.

#include <QImage>

#include "palette.h"

namespace tavo::skingen {

class EqualizerArt {
  public:
    static QImage Main(const Palette& p);
};

}  // namespace tavo::skingen

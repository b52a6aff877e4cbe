#pragma once
// Writes one bundled skin: its 22 bitmaps as 24-bit BMP files and its skin.ini,
// or, for a palette of a finer scale, the 22 name@2x.bmp / name@3x.bmp files.

#include <QString>

#include "palette.h"
#include "skin_pictures.h"

namespace tavo::skingen {

class SkinWriter {
  public:
    // Writes into `skinsFolder` + "/" + palette.Folder; false with a message
    // on stderr when a file cannot be written or a required file is missing.
    static bool Write(const QString& skinsFolder, const Palette& palette,
                      const SkinPictures& pictures);
};

}  // namespace tavo::skingen

#pragma once
// A picture of the bundled skins as the player puts them together: the main
// window, the equalizer and a short playlist, built from the skin's own files
// with the catalogue's cuts. For looking at the artwork, not used by the player.

#include <QImage>
#include <vector>

#include "skin_pictures.h"

namespace tavo::skingen {

class PreviewSheet {
  public:
    // One column per skin, scaled up by `zoom` with square pixels.
    static QImage Compose(const std::vector<const SkinPictures*>& skins, int zoom);
};

}  // namespace tavo::skingen

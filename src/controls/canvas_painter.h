#pragma once

#include <QPainter>

#include "controls/tavo_image.h"

namespace tavo::controls {

// A painter on a picture control's canvas with the canvas font and text
// colour already chosen, for the text displays.
class CanvasPainter : public QPainter {
  public:
    explicit CanvasPainter(TTavoImage& image);
};

}  // namespace tavo::controls

#pragma once
// A skin picture ("main.bmp", "top.bmp") or a text display. A text display is
// sized first, then given its canvas font (which creates its picture at that
// size); the status tick clears the picture and writes into it.

#include "controls/tavo_image.h"

namespace tavo::controls {

class TTavoPanel : public TTavoImage {
    Q_OBJECT

  public:
    explicit TTavoPanel(QWidget* parent = nullptr);
};

}  // namespace tavo::controls

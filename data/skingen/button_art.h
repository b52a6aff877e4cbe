#pragma once
// The button bitmaps: "titlebar.bmp", "cbuttons.bmp" and "shufrep.bmp", each
// laid out by the catalogue's rectangles for its buttons.

#include <QImage>
#include <string_view>

#include "art_painter.h"
#include "palette.h"

namespace tavo::skingen {

class ButtonArt {
  public:
    static QImage TitleBar(const Palette& p);
    static QImage TransportButtons(const Palette& p);
    static QImage ShuffleRepeat(const Palette& p);

    // The symbol of a button by its component Name, centred on cx, cy.
    static void Glyph(ArtPainter& art, std::string_view name, int cx, int cy, QColor c);
};

}  // namespace tavo::skingen

#pragma once
// A 5-pixel-high bitmap font for the small labels of the bundled skins.
// Drawn pixel by pixel, so labels stay crisp at 1x on any machine.

#include <QColor>
#include <QImage>
#include <QString>

namespace tavo::skingen {

class PixelFont {
  public:
    static constexpr int kHeight = 5;

    // Width in pixels of `text`, one column of space between glyphs.
    static int Width(const QString& text);
    // Draws `text` with its top left corner at x, y. Unknown characters are blank.
    static void Draw(QImage& image, int x, int y, const QString& text, QColor color);
    // Draws `text` centred on column `centreX`.
    static void DrawCentred(QImage& image, int centreX, int y, const QString& text, QColor color);
};

}  // namespace tavo::skingen

#pragma once
// A 5-pixel-high bitmap font for the small labels of the bundled skins.
// Drawn pixel by pixel, so labels stay crisp at 1x on any machine. On a
// picture of a finer scale (device pixel ratio 2 or 3) the same labels are
// redrawn from an outline font without smoothing, in the box the pixel font
// takes, instead of enlarging the 5-pixel glyphs.

#include <QColor>
#include <QImage>
#include <QString>

namespace tavo::skingen {

class PixelFont {
  public:
    static constexpr int kHeight = 5;

    // Width in skin pixels of `text`, one column of space between glyphs.
    static int Width(const QString& text);
    // Draws `text` with its top left corner at x, y (skin pixels). Unknown
    // characters are blank.
    static void Draw(QImage& image, int x, int y, const QString& text, QColor color);
    // Draws `text` centred on column `centreX`.
    static void DrawCentred(QImage& image, int centreX, int y, const QString& text, QColor color);
};

}  // namespace tavo::skingen

#pragma once
// Pixel-exact drawing on a skin picture: solid fills, row-by-row gradients,
// 1-pixel bevels and small glyph shapes. Nothing is anti-aliased, so every
// edge lands on whole pixels.
//
// Coordinates are skin pixels. A picture drawn for a finer screen holds
// Scale() x Scale() device pixels per skin pixel (its device pixel ratio):
// fills, gradients and shapes cover whole skin pixels, gradients change
// colour on every device row, and lines and bevels stay one device pixel wide.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "palette.h"

namespace tavo::skingen {

class ArtPainter {
  public:
    explicit ArtPainter(QImage& image);

    QImage& Image() { return image_; }
    // The picture's rectangle in skin pixels.
    QRect Rect() const { return rect_; }
    int Scale() const { return scale_; }

    // Where a line lies inside its row (column) of skin pixels, when a skin
    // pixel is several device pixels: at the near (top, left) side, the far
    // side or the middle.
    enum class Side { Near, Middle, Far };

    void Pixel(int x, int y, QColor c);
    void Fill(const QRect& r, QColor c);
    void HLine(int x0, int x1, int y, QColor c, Side side = Side::Middle);  // x0 ... x1 inclusive
    void VLine(int x, int y0, int y1, QColor c, Side side = Side::Middle);
    // Draws `picture` (of the same scale) with its top left corner at x, y.
    void Paste(int x, int y, const QImage& picture);
    void Outline(const QRect& r, QColor c);
    // One colour per row from `top` to `bottom`.
    void VGradient(const QRect& r, QColor top, QColor bottom);
    // Light top and left edge, dark bottom and right edge; swap for an inset.
    void Bevel(const QRect& r, QColor light, QColor dark);
    // Raised button: outline, bevel and face gradient.
    void RaisedFace(const QRect& r, const Palette& p);
    // The same button held down: darker face, shadow on top and left.
    void PressedFace(const QRect& r, const Palette& p);
    // A recessed track: dark top and left, light bottom and right.
    void Groove(const QRect& r, QColor fill, const Palette& p);
    // Two engraved lines (dark over light) across x0 ... x1.
    void Ridges(int x0, int x1, int y, const Palette& p);

    // Solid triangles: apex pointing right/left, with the given height (odd)
    // and top left corner; a triangle pointing up with the given base width.
    void TriangleRight(int x, int y, int height, QColor c);
    void TriangleLeft(int x, int y, int height, QColor c);
    void TriangleUp(int x, int y, int width, QColor c);

    void Text(int x, int y, const QString& text, QColor c);
    void TextCentred(int centreX, int y, const QString& text, QColor c);
    // Text with a 1-pixel shadow below and right of it.
    void EmbossedText(int x, int y, const QString& text, QColor c, QColor shadow);

  private:
    QRect Device(const QRect& r) const;
    void FillDevice(const QRect& deviceRect, QColor c);

    QImage& image_;
    int scale_;
    QRect rect_;
};

QColor Mix(QColor a, QColor b, double t);

// A picture of `size` skin pixels filled with `c`, drawn at `scale` device
// pixels per skin pixel.
QImage BlankArt(QSize size, QColor c, int scale);

}  // namespace tavo::skingen

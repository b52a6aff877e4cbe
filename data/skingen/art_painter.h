#pragma once
// Pixel-exact drawing on a skin picture: solid fills, row-by-row gradients,
// 1-pixel bevels and small glyph shapes. Nothing is anti-aliased, so every
// edge lands on whole pixels.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "palette.h"

namespace tavo::skingen {

class ArtPainter {
  public:
    explicit ArtPainter(QImage& image) : image_(image) {}

    QImage& Image() { return image_; }

    void Pixel(int x, int y, QColor c);
    void Fill(const QRect& r, QColor c);
    void HLine(int x0, int x1, int y, QColor c);  // x0 ... x1 inclusive
    void VLine(int x, int y0, int y1, QColor c);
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
    QImage& image_;
};

QColor Mix(QColor a, QColor b, double t);

}  // namespace tavo::skingen

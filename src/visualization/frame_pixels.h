#pragma once
// Pixel drawing on 32-bit frame bitmaps with the rules the analysers are
// drawn by: rectangles exclude their right and bottom edges, lines exclude
// their end point, and everything is clipped to the bitmap.
//
// Coordinates are skin pixels. A frame bitmap of a finer display scale (its
// device pixel ratio 2 or 3) holds that many device pixels per skin pixel:
// rectangles cover whole skin pixels, while lines and outlines are drawn on
// the device pixels, one device pixel wide, through the skin pixels' centres.

#include <QImage>
#include <QRgb>

#include "skins/skin_color.h"

namespace tavo::visualization {

// An RGB32 bitmap of that size in skin pixels at the display scale, every
// pixel black.
QImage MakeFrameBitmap(int width, int height);

// The skin colour (red in the low byte) as a pixel value.
constexpr QRgb PixelOf(skins::SkinColor color) {
    return 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

// Fills left <= x < right, top <= y < bottom.
void FillRect(QImage& image, int left, int top, int right, int bottom, QRgb color);
// A rectangle drawn with a 1-device-pixel pen of `pen` and filled with `brush`: the
// outermost rows and columns take the pen, the inside the brush.
void OutlinedRect(QImage& image, int left, int top, int right, int bottom, QRgb pen, QRgb brush);
// A 1-device-pixel line from (x0, y0) towards (x1, y1), the end point not drawn.
void Line(QImage& image, int x0, int y0, int x1, int y1, QRgb color);
// `source` at (0, 0) of `target`, as far as both reach.
void CopyPixels(const QImage& source, QImage& target);

}  // namespace tavo::visualization

/*
 * Turns sample words into a closed ring. The constructor tabulates one direction per point; Draw
 * multiplies each by its sample's radius and joins neighbouring points in FrameBitmap, then copies
 * that to the caller's image. With ClearFrame off, the new ring is added to what the frame already
 * holds.
 */
#include "visualization/circle_vis.h"

#include <cmath>

#include "visualization/frame_pixels.h"
#include "visualization/scope_sample.h"

namespace tavo::visualization {

TCircleScope::TCircleScope(int width, int height)
    : FrameBitmap(MakeFrameBitmap(width, height)), BackBitmap(MakeFrameBitmap(width, height)) {
    for (int i = 0; i <= kLastPoint; ++i) {
        const float angle = float(double(i) / 256.0 * 6.28);
        directions_[size_t(i)] = {std::sin(double(angle)), std::cos(double(angle))};
    }
}

void TCircleScope::Draw(QImage& dc, std::span<const uint32_t> data, int x, int y) {
    if (ClearFrame)
        FillRect(FrameBitmap, 0, 0, FrameBitmap.width(), FrameBitmap.height(), PixelOf(BackColor));
    const QRgb pen = PixelOf(PenColor);
    const size_t step = size_t(std::max(DataStep, 0));
    const int firstX = x;
    // Direction 0 is (0, 1), so this equals the table's result for point 0: in silence, with
    // Radius 30, it lies 30 below y.
    const int firstY = y + ScopeValue(SampleWord(data, 0), Scale) + Radius;
    int lastX = firstX;
    int lastY = firstY;
    for (int i = 1; i <= kLastPoint; ++i) {
        const int r = ScopeValue(SampleWord(data, size_t(i) * step), Scale) + Radius;
        const Direction& d = directions_[size_t(i)];
        const int nextX = x + int(std::trunc(d.sin * r));
        const int nextY = y + int(std::trunc(d.cos * r));
        Line(FrameBitmap, lastX, lastY, nextX, nextY, pen);
        lastX = nextX;
        lastY = nextY;
    }
    // Point 254 stands at about 6.23 radians, short of a full turn, so this segment closes the
    // gap.
    Line(FrameBitmap, lastX, lastY, firstX, firstY, pen);
    CopyPixels(FrameBitmap, dc);
}

}  // namespace tavo::visualization

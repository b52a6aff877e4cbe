/*
 * Draws a waveform as 256 joined segments, one skin pixel apart, into FrameBitmap and copies the
 * frame out once at the end. Each segment starts where the previous one stopped, which fills in
 * the end point that Line leaves out.
 */
#include "visualization/osc_vis.h"

#include "visualization/frame_pixels.h"
#include "visualization/scope_sample.h"

namespace tavo::visualization {

TOcilloScope::TOcilloScope(int width, int height)
    : FrameBitmap(MakeFrameBitmap(width, height)), BackBitmap(MakeFrameBitmap(width, height)) {}

void TOcilloScope::Draw(QImage& dc, std::span<const uint32_t> data, int x, int y) {
    if (ClearFrame)
        FillRect(FrameBitmap, 0, 0, FrameBitmap.width(), FrameBitmap.height(), PixelOf(BackColor));
    const QRgb pen = PixelOf(PenColor);
    // A negative DataStep becomes 0, so every point reads word 0 and the trace is level.
    const size_t step = size_t(std::max(DataStep, 0));
    int lastX = x;
    int lastY = y + ScopeValue(SampleWord(data, 0), Scale);
    for (int i = 1; i <= kLastPoint; ++i) {
        const int nextX = x + i;
        const int nextY = y + ScopeValue(SampleWord(data, size_t(i) * step), Scale);
        Line(FrameBitmap, lastX, lastY, nextX, nextY, pen);
        lastX = nextX;
        lastY = nextY;
    }
    CopyPixels(FrameBitmap, dc);
}

}  // namespace tavo::visualization

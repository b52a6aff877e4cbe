/*
 * Keeps a bar and a peak height per column between calls, so the picture depends on earlier draws
 * as well as on the new data. Each Draw restores the frame, raises or lowers the stored heights,
 * paints peak marks and bars, and copies the result out. The falls are counted per call, so their
 * speed follows the caller's timer.
 */
#include "visualization/spectrum_vis.h"

#include <QPainter>
#include <cmath>

#include "platform/display_scale.h"
#include "visualization/frame_pixels.h"

namespace tavo::visualization {

TSpectrum::TSpectrum(int width, int height)
    : FrameBitmap(MakeFrameBitmap(width, height)), BackBitmap(MakeFrameBitmap(width, height)) {}

// The picture is painted over what BackBitmap already holds, even when useIt is false; a smaller
// one leaves the remaining pixels as they were.
void TSpectrum::LoadBackground(bool useIt, const QImage& picture) {
    UseBackground = useIt;
    QPainter painter(&BackBitmap);
    painter.drawImage(QPoint(0, 0), picture);
}

int TSpectrum::BarValue(float value) const {
    const double scaled = std::fabs(double(value)) * 200.0;
    // Must precede the cast: NaN fails the limit test below, and converting it to int is
    // undefined.
    if (std::isnan(scaled))
        return 0;
    // Compared as double, so infinite or huge values never reach the cast.
    if (scaled >= double(BarLimit))
        return BarLimit;
    return int(scaled);
}

void TSpectrum::Draw(QImage& dc, std::span<const float> data, int x, int y) {
    const int w = platform::SkinSize(FrameBitmap).width();
    const int h = platform::SkinSize(FrameBitmap).height();
    const QRgb back = PixelOf(BackColor);
    const QRgb pen = PixelOf(PenColor);
    const QRgb peak = PixelOf(PeakColor);
    if (ClearFrame) {
        FillRect(FrameBitmap, 0, 0, w, h, back);
        if (UseBackground)
            CopyPixels(BackBitmap, FrameBitmap);
    }
    const int base = h + y;
    for (int i = 0; i < kBarCount; ++i) {
        const size_t at = size_t(i) * size_t(std::max(DataStep, 0));
        const int v = BarValue(at < data.size() ? data[at] : 0.0f);
        Peaks[i] = v >= Peaks[i] ? v : std::max(Peaks[i] - PeakFall, 0);
        // A fall does not stop at the new value: with BarFall 3, a bar at 10 facing a steady 9
        // drops to 7, then rises to 9 on the next call.
        Bars[i] = v >= Bars[i] ? v : std::max(Bars[i] - BarFall, 0);

        const int left = x + i * (ColumnWidth + 1);
        int peakRow = (base - Peaks[i]) / 2 + 15;
        if (peakRow < 0)
            peakRow = 0;
        if (ShowPeaks)
            FillRect(FrameBitmap, left, peakRow, left + ColumnWidth, peakRow + 1, peak);
        // Two units of value make one row. With base 41, a value of 100 gives -59 / 2 + 15 = -14,
        // above the frame; the peak mark is then held at row 0.
        int barTop = (base - Bars[i]) / 2 + 15;
        // A bar that would overshoot the top stands from row 5.
        if (barTop < 0)
            barTop = 5;
        FillRect(FrameBitmap, left, barTop, left + ColumnWidth, base, pen);
    }
    CopyPixels(FrameBitmap, dc);
}

}  // namespace tavo::visualization

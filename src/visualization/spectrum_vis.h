#pragma once
// The bar spectrum: bars of the lowest 21 spectrum values, with falling bars
// and falling peak marks, drawn into its frame bitmap and copied in one block.

#include <QImage>
#include <array>
#include <span>

#include "skins/skin_color.h"

namespace tavo::visualization {

class TSpectrum {
  public:
    static constexpr int kBarCount = 21;

    TSpectrum(int width, int height);
    virtual ~TSpectrum() = default;

    QImage FrameBitmap;
    QImage BackBitmap;
    skins::SkinColor BackColor = 0;
    int BarLimit = 100;
    skins::SkinColor PenColor = 0xFFFFFF;
    skins::SkinColor PeakColor = 0x00FFFF;
    int DrawStyle = 0;  // one style is drawn, whatever the value
    int DataStep = 1;
    bool ClearFrame = true;
    bool UseBackground = false;
    int PeakFall = 1;
    int BarFall = 3;
    bool ShowPeaks = true;
    std::array<int, kBarCount> Peaks{};
    std::array<int, kBarCount> Bars{};
    int ColumnWidth = 3;

    // UseBackground := useIt; `picture` is drawn onto BackBitmap at (0, 0) in
    // its own size.
    void LoadBackground(bool useIt, const QImage& picture);

    // Draws one picture from the magnitudes in `data` with its origin shifted
    // by (x, y), then copies the whole frame to (0, 0) of `dc`. Bar i takes
    // data[i * DataStep]; a value beyond the end of `data` counts as 0.
    void Draw(QImage& dc, std::span<const float> data, int x, int y);

  private:
    // The displayed value of one magnitude: |value| * 200, whole, at most
    // BarLimit; a value that is not a number counts as 0.
    int BarValue(float value) const;
};

}  // namespace tavo::visualization

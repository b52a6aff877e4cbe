#pragma once
// The circle scope: the mix of the left and right channels drawn as a radius
// around a centre point, starting straight below it and turning toward
// positive x.

#include <QImage>
#include <array>
#include <cstdint>
#include <span>

#include "skins/skin_color.h"

namespace tavo::visualization {

class TCircleScope {
  public:
    static constexpr int kLastPoint = 254;

    TCircleScope(int width, int height);
    virtual ~TCircleScope() = default;

    QImage FrameBitmap;
    QImage BackBitmap;
    skins::SkinColor BackColor = 0;
    int Radius = 30;
    int Scale = 30;
    skins::SkinColor PenColor = 0xFFFFFF;
    int DrawStyle = 0;  // one style is drawn, whatever the value
    int DataStep = 2;
    bool ClearFrame = true;
    bool UseBackground = false;

    // Draws the ring around (x, y) from the sample words `data[i * DataStep]`,
    // i = 0 ... 254, closing it back to the first point, then copies the frame
    // to (0, 0) of `dc`. Words beyond the end of `data` count as silence.
    void Draw(QImage& dc, std::span<const uint32_t> data, int x, int y);

  private:
    struct Direction {
        double sin;
        double cos;
    };
    // The angle of point i, i / 256 * 6.28 held as a single-precision
    // value: computed once, not per picture.
    std::array<Direction, kLastPoint + 1> directions_;
};

}  // namespace tavo::visualization

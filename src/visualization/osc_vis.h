#pragma once
// The oscilloscope: the mix of the left and right channels as a trace across
// the frame, positive values drawn downward.

#include <QImage>
#include <cstdint>
#include <span>

#include "skins/skin_color.h"

namespace tavo::visualization {

class TOcilloScope {
  public:
    static constexpr int kLastPoint = 256;

    TOcilloScope(int width, int height);
    virtual ~TOcilloScope() = default;

    QImage FrameBitmap;
    QImage BackBitmap;
    skins::SkinColor BackColor = 0;
    int Scale = 50;  // pixels for a full-scale signal of both channels
    skins::SkinColor PenColor = 0xFFFFFF;
    int DrawStyle = 0;  // one style is drawn, whatever the value
    int DataStep = 1;
    bool ClearFrame = true;
    bool UseBackground = false;

    // Draws points 0 ... 256 from the sample words `data[i * DataStep]` with
    // the origin shifted by (x, y), then copies the frame to (0, 0) of `dc`.
    // Words beyond the end of `data` count as silence.
    void Draw(QImage& dc, std::span<const uint32_t> data, int x, int y);
};

}  // namespace tavo::visualization

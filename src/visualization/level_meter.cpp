#include "visualization/level_meter.h"

#include <algorithm>
#include <cmath>

#include "visualization/frame_pixels.h"

namespace tavo::visualization {

namespace {
constexpr int kMiddle = 40;
constexpr int kHeight = 3;
constexpr QRgb kBlack = 0xFF000000u;
}  // namespace

int LevelBarLength(audio::DWORD channelLevel) {
    const float ratio = float(channelLevel) / 820.0f;
    // A level above full scale (only an error value carries one) must not
    // reach across the middle into the other channel's half.
    return std::min(int(std::nearbyint(ratio)), kMiddle);
}

void DrawLevelMeter(QImage& canvas, audio::DWORD level, skins::SkinColor color) {
    canvas.fill(QColor(Qt::black));
    const int left = LevelBarLength(level & 0xFFFFu);
    const int right = LevelBarLength(level >> 16);
    const QRgb fill = PixelOf(color);
    OutlinedRect(canvas, kMiddle - left, 0, kMiddle, kHeight, kBlack, fill);
    OutlinedRect(canvas, kMiddle, 0, kMiddle + right, kHeight, kBlack, fill);
}

}  // namespace tavo::visualization

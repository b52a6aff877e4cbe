#pragma once
// The two-channel level meter under the analyser: the left channel grows
// leftward from the middle, the right one rightward, 40 pixels at full scale.

#include <QImage>

#include "audio/audio_library.h"
#include "skins/skin_color.h"

namespace tavo::visualization {

// Bar length in pixels of one channel level (0 ... 32768): level / 820 to
// the nearest integer, halves to the even neighbour, at most 40.
int LevelBarLength(audio::DWORD channelLevel);

// Clears `canvas` to black and draws both bars of `level` (left in the low
// word, right in the high word) as black-outlined rectangles 3 rows high
// filled with `color`.
void DrawLevelMeter(QImage& canvas, audio::DWORD level, skins::SkinColor color);

}  // namespace tavo::visualization

#pragma once
// Writes MPEG-1 Layer I frames (44100 Hz, stereo, 384 kbit/s), for which no
// encoder exists: one subband carries a steady pattern at a level that steps
// from frame to frame, so the frames decode to a quiet tone whose every
// stretch differs from its neighbours.

#include <string>

namespace tavo::testing {

// Returns the bytes of `frames` frames (384 samples each).
std::string MakeMp1Frames(int frames);

}  // namespace tavo::testing

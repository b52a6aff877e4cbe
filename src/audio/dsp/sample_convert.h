#pragma once
// Conversion between 32-bit float samples (-1 ... 1) and signed 16-bit ones.
// Both work on count samples of any interleaving and never allocate.

#include <cstddef>
#include <cstdint>

namespace tavo::audio::dsp {

// x * 32768, rounded to nearest (ties to even) and clipped to -32768 ... 32767;
// NaN becomes 0.
void FloatToS16(const float* in, int16_t* out, std::size_t count);
// s / 32768, so -32768 maps to exactly -1.
void S16ToFloat(const int16_t* in, float* out, std::size_t count);

}  // namespace tavo::audio::dsp

#pragma once
// One 16-bit stereo sample word as the scopes see it: the low 16 bits are the
// left sample, the high 16 bits the right one, both signed.

#include <cmath>
#include <cstdint>
#include <span>

namespace tavo::visualization {

// trunc((left + right) / 131070 * scale): the mix of both channels, full
// scale on both giving about `scale` pixels.
inline int ScopeValue(uint32_t word, int scale) {
    const int left = int16_t(word & 0xFFFFu);
    const int right = int16_t(word >> 16);
    return int(std::trunc(double(left + right) / 131070.0 * double(scale)));
}

// Word `index` of `data`, or silence beyond its end.
inline uint32_t SampleWord(std::span<const uint32_t> data, size_t index) {
    return index < data.size() ? data[index] : 0u;
}

}  // namespace tavo::visualization

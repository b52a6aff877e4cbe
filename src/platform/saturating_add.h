#pragma once

#include <cstdint>
#include <limits>

namespace tavo::platform {

// a + b, held at the ends of the range instead of wrapping: offsets that come
// from outside (a remote control's seek) may be any 64-bit value.
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace tavo::platform

#pragma once
// Reading analyser frames in tests: which pixels carry which colour.

#include <QImage>
#include <vector>

#include "skins/skin_color.h"
#include "visualization/frame_pixels.h"

namespace tavo::visualization::testing {

inline bool Is(const QImage& image, int x, int y, skins::SkinColor color) {
    return image.pixel(x, y) == PixelOf(color);
}

// The rows of column x that carry `color`, top to bottom.
inline std::vector<int> RowsOf(const QImage& image, int x, skins::SkinColor color) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (Is(image, x, y, color))
            rows.push_back(y);
    return rows;
}

inline std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

}  // namespace tavo::visualization::testing

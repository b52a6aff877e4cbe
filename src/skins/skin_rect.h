#pragma once
// A rectangle of skin pixels: left, top, right, bottom, with right and bottom
// exclusive, the way every cut-out of a skin bitmap is written.

#include <QRect>

namespace tavo::skins {

struct SkinRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const SkinRect&) const = default;

    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
};

}  // namespace tavo::skins

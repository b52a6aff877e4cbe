#pragma once
// Skin colours: 32-bit values with red in the low byte, red + 256 * green +
// 65536 * blue, high byte 0, written in skin.ini as "red,green,blue".

#include <QColor>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tavo::skins {

using SkinColor = std::uint32_t;

// A colour component that is not an integer.
class SkinColorError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads "R,G,B". Each comma converts the text since the previous one into R,
// G and B in turn (from the fourth comma on nothing); the last character ends
// the text that goes into B. Only the low 8 bits of each component count, and a
// component the text does not give is 0. Throws SkinColorError for an empty
// component, a text ending with a comma, or one that is not an integer.
SkinColor StrToSkinColor(const QString& text);

constexpr SkinColor MakeSkinColor(int red, int green, int blue) {
    return SkinColor(red & 0xFF) | SkinColor(green & 0xFF) << 8 | SkinColor(blue & 0xFF) << 16;
}

inline QColor ToQColor(SkinColor color) {
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

}  // namespace tavo::skins

#pragma once
// The integer reading of skin.ini values: blanks around it are ignored, an
// optional sign, then decimal digits or hexadecimal after "$" or "0x". Values
// outside 32 bits are no integers.

#include <QStringView>
#include <optional>

namespace tavo::skins {

std::optional<int> ParseSkinInteger(QStringView text);

}  // namespace tavo::skins

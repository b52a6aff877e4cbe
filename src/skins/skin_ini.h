#pragma once
// A skin folder's description file, "skin.ini": read-only, its values in
// UTF-8 or in Windows-1251, the code page skins were written in. A missing
// file reads as one in which every key is missing.

#include <QString>

#include "platform/ini_file.h"

namespace tavo::skins {

inline platform::IniFile ReadSkinIni(const QString& folder) {
    return platform::IniFile(folder + QStringLiteral("skin.ini"),
                             platform::IniFile::Text::Utf8OrWindows1251);
}

}  // namespace tavo::skins

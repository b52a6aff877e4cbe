#pragma once
// [Main] Skin of config.ini naming a classic skin ("Skins/Name.wsz", or a
// full path to a .wsz file or a folder of classic bitmaps): converted into
// the user's cache before the windows are built.

#include <QString>
#include <optional>

namespace tavo::startup {

struct ClassicSkinChoice {
    QString Folder;  // the converted skin, ending in "/"
    QString Source;  // as config.ini names it
};

// `appDir` ends with "/". nullopt when the key names no classic skin, or one
// that cannot be converted (the folder choice then reports it).
std::optional<ClassicSkinChoice> ChooseClassicSkin(const QString& appDir,
                                                   const QString& configFile);

}  // namespace tavo::startup

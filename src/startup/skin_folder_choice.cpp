#include "startup/skin_folder_choice.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ini_file.h"
#include "skins/skin_dir.h"

namespace tavo::startup {

std::optional<QString> ChooseSkinFolder(const QString& appDir, const QString& configFile) {
    const platform::IniFile ini(configFile);
    skins::SkinDir skinDir;
    skinDir.Set(appDir + ini.ReadString("Main", "Skin", skinDir.Path()));
    if (QFileInfo(skinDir.Path()).isDir()) {
        return skinDir.Path();
    }
    // The second reading is a full path; a relative one would depend on the
    // folder the player happens to be started from.
    skinDir.Set(ini.ReadString("Main", "Skin", skinDir.Path()));
    if (QDir::isAbsolutePath(skinDir.Path()) && QFileInfo(skinDir.Path()).isDir()) {
        return skinDir.Path();
    }
    return std::nullopt;
}

}  // namespace tavo::startup

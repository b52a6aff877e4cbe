#pragma once
// The skin folder at start-up from [Main] Skin of config.ini, and the form in
// which it is saved there. A start always gets a skin that can be loaded while
// the player has one: a missing, vanished or incomplete skin gives way to the
// bundled default.

#include <QString>
#include <optional>

namespace tavo::platform {
class AppDir;
}

namespace tavo::startup {

// The bundled skin a fresh player starts with, under the player's Skins/.
inline constexpr char kDefaultSkinName[] = "TavoClassic";

struct SkinFolderChoice {
    QString folder;  // ends with "/"
    // config.ini named a skin that cannot be loaded: the user is told before
    // the start goes on with `folder`.
    bool configuredSkinUnusable = false;
};

// A saved name is a folder relative to the player's data folder (or, when
// installed, the user's), or a full path. With no name, the player's own
// folder counts when it holds a skin. Nullopt when no usable skin is left.
std::optional<SkinFolderChoice> ChooseSkinFolder(const platform::AppDir& appDir,
                                                 const QString& configFile);

// The [Main] Skin value for `skinFolder`: relative to the player's data folder
// (or the user's) that holds it ("Skins/<name>/"), so that a moved player
// still finds it; otherwise the full path.
QString SkinSetting(const platform::AppDir& appDir, const QString& skinFolder);

}  // namespace tavo::startup

#pragma once
// The choice of the skin folder at start-up from [Main] Skin of config.ini:
// a folder relative to the player's folder, or a full path.

#include <QString>
#include <optional>

namespace tavo::startup {

// `appDir` ends with "/". Returns the skin folder with a trailing "/", or
// nullopt when neither reading names an existing folder. With no key the
// first reading gives `appDir` itself.
std::optional<QString> ChooseSkinFolder(const QString& appDir, const QString& configFile);

}  // namespace tavo::startup

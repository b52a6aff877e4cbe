#pragma once
// The check that a skin folder holds the 22 bitmaps of kSkinFiles.

#include <array>
#include <string_view>

#include <QString>

#include "skins/skin_catalogue.h"

namespace tavo::skins {

// True when every file of kSkinFiles exists as folder + name. Folder ends with
// "/". Only existence counts: a file that is no bitmap passes.
bool SkinFilesPresent(const QString& folder);

}  // namespace tavo::skins

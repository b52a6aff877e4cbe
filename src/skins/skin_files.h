#pragma once
// The 22 bitmaps every skin folder holds, and the check that a folder has them.

#include <array>
#include <string_view>

#include <QString>

namespace tavo::skins {

// In the order the check tests them. "skin.ini" is not among them.
inline constexpr std::array<std::string_view, 22> kSkinFiles{
    "top.bmp",     "main.bmp",       "spectr.bmp",     "titlebar.bmp",   "cbuttons.bmp",
    "eqmain.bmp",  "scrollbar1.bmp", "scrollbar2.bmp", "scrollbar3.bmp", "volume1.bmp",
    "volume2.bmp", "volume3.bmp",    "posbar1.bmp",    "posbar2.bmp",    "posbar3.bmp",
    "song.bmp",    "song1.bmp",      "song2.bmp",      "pledit.bmp",     "shufrep.bmp",
    "item.bmp",    "itemselect.bmp"};

// True when every file of kSkinFiles exists as folder + name. Folder ends with
// "/". Only existence counts: a file that is no bitmap passes.
bool SkinFilesPresent(const QString& folder);

}  // namespace tavo::skins

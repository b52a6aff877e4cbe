#pragma once
// The installed skins: one element for every entry of the skins folders
// (AppDir + "Skins/", then the user's own) that the listing takes, in the
// order found, usable or not. An element's position
// is the skin's index, which its menu item carries. Built once while the main
// window is made and not refreshed afterwards.

#include <QString>
#include <vector>

#include "platform/app_dir.h"
#include "skins/skin_data.h"

namespace tavo::skins {

// What the skin menu shows for one usable skin.
struct SkinMenuEntry {
    int SkinIndex;
    QString Caption;  // SkinName, or the entry name when that is empty
};

class SkinList {
  public:
    // Lists each skins folder of `appDir` in turn: folders and plain files
    // alike, hidden and system entries left out, "." and ".." skipped, sorted
    // by name without regard to case. Every entry takes the next index and
    // reads [SkinData] of its skin.ini; only folders that pass
    // SkinFilesPresent get a menu entry. A .wsz file, or a folder of classic
    // bitmaps, gets one by its name without extension, unopened. A missing
    // skins folder adds nothing.
    static SkinList Build(const platform::AppDir& appDir);

    int Count() const { return int(items_.size()); }
    const TSkinData& operator[](int skinIndex) const { return items_.at(size_t(skinIndex)); }
    const std::vector<TSkinData>& Items() const { return items_; }
    // Usable skins in listing order; indices need not be consecutive.
    const std::vector<SkinMenuEntry>& MenuEntries() const { return menu_; }

  private:
    void Append(const QString& skinsFolder);

    std::vector<TSkinData> items_;
    std::vector<SkinMenuEntry> menu_;
};

}  // namespace tavo::skins

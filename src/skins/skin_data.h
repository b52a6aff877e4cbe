#pragma once
// One entry of the Skins folder as the listing found it.

#include <QString>

namespace tavo::skins {

struct TSkinData {
    QString AuthorName;  // [SkinData] AuthorName of its skin.ini, empty when absent
    QString Version;     // [SkinData] Version
    QString SkinName;    // [SkinData] SkinName
    QString Folder;      // AppDir + "Skins/" + entry name + "/"
    // For a classic skin, the .wsz file or the folder of classic bitmaps it
    // is converted from before use; empty for a Tavo skin.
    QString ClassicSource;
};

}  // namespace tavo::skins

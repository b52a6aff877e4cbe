#pragma once
// One entry of the Skins folder as the listing found it.

#include <QString>

namespace tavo::skins {

struct TSkinData {
    QString AuthorName;  // [SkinData] AuthorName of its skin.ini, empty when absent
    QString Version;     // [SkinData] Version
    QString SkinName;    // [SkinData] SkinName
    QString Folder;      // AppDir + "Skins/" + entry name + "/"
};

}  // namespace tavo::skins

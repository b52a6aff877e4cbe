#pragma once
// Converting a classic skin into a Tavo skin folder: the classic pictures are
// cut by the classic layout and drawn into Tavo's 22 bitmaps at Tavo's
// places; what the classic skin lacks, or what lies outside its pictures,
// keeps the default skin's pixels. The playlist's background colours come
// from pledit.txt, the analysers' from viscolor.txt.

#include <QString>

#include "skins/classic_archive.h"

namespace tavo::skins {

struct ClassicConversion {
    bool Done = false;
    QString Error;
};

// Writes the 22 bitmaps and a skin.ini named `name` into `target` (created
// when missing), starting from the 1x bitmaps of `defaultSkin` (a folder
// ending in "/").
ClassicConversion ConvertClassicSkin(const ClassicFiles& files, const QString& name,
                                     const QString& defaultSkin, const QString& target);

// Reads `source` (a .wsz file or a folder of classic bitmaps) and converts it
// into `target`.
ClassicConversion ConvertClassicSource(const QString& source, const QString& defaultSkin,
                                       const QString& target);

// Where the conversion of `source` is kept: a folder of the user's cache
// named after the source and a hash of its full path, ending in "/".
QString ConvertedSkinFolder(const QString& source);

// True for a .wsz file name, in any case.
bool IsClassicArchiveName(const QString& fileName);

}  // namespace tavo::skins

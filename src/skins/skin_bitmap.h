#pragma once
// Loading one bitmap of a skin folder.

#include <QImage>
#include <QString>
#include <stdexcept>

#include "skins/skin_dir.h"

namespace tavo::skins {

// A skin file that is missing or cannot be read as a bitmap.
class SkinBitmapError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads SkinDir + `fileName` whole; throws SkinBitmapError when it fails.
QImage LoadSkinBitmap(const SkinDir& skinDir, const QString& fileName);
QImage LoadSkinBitmap(const QString& path);

}  // namespace tavo::skins

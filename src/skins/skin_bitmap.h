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

// The picture of `fileName` for a screen of `scale` device pixels per skin
// pixel: its device pixel ratio is `scale` and its size in skin pixels that
// of the 1x bitmap, which is read first and throws as LoadSkinBitmap does.
// "name@2x.bmp" ("name@3x.bmp") is taken when it is exactly twice (three
// times) that size; otherwise the 1x bitmap is enlarged by whole pixels,
// never smoothed. A damaged or wrongly sized high-resolution file is noted on
// standard error and left aside. At scale 1 this is LoadSkinBitmap.
QImage LoadSkinPicture(const SkinDir& skinDir, const QString& fileName, int scale);
// The same at the display scale the windows draw at.
QImage LoadSkinPicture(const SkinDir& skinDir, const QString& fileName);
QImage LoadSkinPicture(const QString& path, int scale);

// `bitmap` enlarged `scale` times by repeating each pixel, with the ratio set.
QImage EnlargeByWholePixels(const QImage& bitmap, int scale);

// "name@2x.bmp" for "name.bmp" at scale 2.
QString ScaledFileName(const QString& path, int scale);

}  // namespace tavo::skins

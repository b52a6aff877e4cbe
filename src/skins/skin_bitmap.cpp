#include "skins/skin_bitmap.h"

#include <QFileInfo>
#include <QImageReader>

namespace tavo::skins {

QImage LoadSkinBitmap(const SkinDir& skinDir, const QString& fileName) {
    return LoadSkinBitmap(skinDir.File(fileName));
}

QImage LoadSkinBitmap(const QString& path) {
    if (!QFileInfo::exists(path)) {
        throw SkinBitmapError(
            QStringLiteral("Cannot open file \"%1\". No such file.").arg(path).toStdString());
    }
    QImageReader reader(path, "bmp");
    QImage image = reader.read();
    if (image.isNull()) {
        throw SkinBitmapError(
            QStringLiteral("Bitmap image is not valid: \"%1\"").arg(path).toStdString());
    }
    return image;
}

}  // namespace tavo::skins

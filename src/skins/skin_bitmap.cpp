#include "skins/skin_bitmap.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/regular_file.h"

namespace tavo::skins {

QImage LoadSkinBitmap(const SkinDir& skinDir, const QString& fileName) {
    return LoadSkinBitmap(skinDir.File(fileName));
}

QImage LoadSkinBitmap(const QString& path) {
    if (!QFileInfo::exists(path)) {
        throw SkinBitmapError(
            QStringLiteral("Cannot open file \"%1\". No such file.").arg(path).toStdString());
    }
    // A FIFO or a device in the bitmap's place reads as no bitmap.
    QFile file(path);
    QImage image;
    if (platform::OpenRegularFile(file)) {
        QImageReader reader(&file, "bmp");
        image = reader.read();
    }
    if (image.isNull()) {
        throw SkinBitmapError(
            QStringLiteral("Bitmap image is not valid: \"%1\"").arg(path).toStdString());
    }
    return image;
}

}  // namespace tavo::skins

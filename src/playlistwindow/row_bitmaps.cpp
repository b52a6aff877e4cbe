#include "playlistwindow/row_bitmaps.h"

#include <QFileInfo>

#include "platform/display_scale.h"
#include "skins/skin_bitmap.h"

namespace tavo::playlist {

namespace {

// In the format rows are painted in, so drawing converts nothing.
QImage Load(const skins::SkinDir& skinDir, const char* name) {
    const QString path = skinDir.File(QString::fromLatin1(name));
    // Only regular files: a FIFO in place of a bitmap would block the reader.
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return skins::LoadSkinPicture(path, platform::DisplayScale())
            .convertToFormat(QImage::Format_RGB32);
    } catch (const skins::SkinBitmapError&) {
        return {};
    }
}

}  // namespace

const RowPictures& RowBitmaps::For(const skins::SkinDir& skinDir) {
    if (loaded_ && folder_ == skinDir.Path())
        return pictures_;
    pictures_ =
        RowPictures{Load(skinDir, "song.bmp"),       Load(skinDir, "song1.bmp"),
                    Load(skinDir, "song2.bmp"),      Load(skinDir, "item.bmp"),
                    Load(skinDir, "itemselect.bmp"), skins::PlaylistColours::Read(skinDir.Path())};
    folder_ = skinDir.Path();
    loaded_ = true;
    return pictures_;
}

}  // namespace tavo::playlist

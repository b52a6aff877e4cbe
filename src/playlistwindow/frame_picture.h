#pragma once
// The playlist window's frame: the nine pieces of "pledit.bmp" drawn over a
// picture of the window's size, corners and the title copied, edges and
// fillers stretched. The list area inside is left black.

#include <QImage>
#include <QSize>

namespace tavo::playlist {

QImage PaintPlaylistFrame(const QImage& plEditBitmap, QSize windowSize);

}  // namespace tavo::playlist

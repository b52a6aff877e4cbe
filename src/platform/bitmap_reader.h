#pragma once
// Bitmaps through Qt's own reader only.

#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace tavo::platform {

// Told the format, a reader still asks every image plug-in whether it
// handles it, loading them all; a bitmap needs none of them.
void ReadOnlyAsBitmap(QImageReader& reader);

// A bitmap held in memory; a null image when the bytes are no bitmap.
QImage DecodeBitmap(const QByteArray& data);

}  // namespace tavo::platform

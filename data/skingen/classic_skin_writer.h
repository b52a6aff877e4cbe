#pragma once
// Writes the classic-layout test skins: our own art in the classic bitmaps'
// sizes, as a folder of plain 24-bit bitmaps and as .wsz archives in the
// shapes real archives come in (backslash names, a sub-folder, upper-case
// names, RLE8 bitmaps, no eq_ex.bmp, no pledit.txt).
//
// Every bitmap uses at most 256 colours, so that the RLE8 archive holds the
// same pixels as the plain one.

#include <QImage>
#include <QString>

namespace tavo::skingen {

class ClassicSkinWriter {
  public:
    // The picture `name` ("main.bmp", ...) of the test skin.
    static QImage Picture(const QString& name);
    // Writes <folder>/TavoTestClassic/ and <folder>/TavoTestClassic*.wsz;
    // false with a message on stderr when something cannot be written.
    static bool Write(const QString& folder);
};

}  // namespace tavo::skingen

/*
 * Builds the pictures the control tests draw with, and a brightly coloured host window whose
 * contents can be grabbed as an RGB32 image and compared pixel by pixel.
 */
#include "test_pictures.h"

#include <QPainter>
#include <QPixmap>

namespace tavo::controls::testing {

QImage patternImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The values wrap, so the pattern repeats after 256 columns and 64 rows: 4 * 64 % 256 is 0
    // again.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, (4 * y) % 256, 200));
    return image;
}

QImage solidImage(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void cutInto(QImage& picture, const QImage& bitmap, const QRect& source) {
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), bitmap, source);
}

Host::Host(QSize size) {
    resize(size);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kHostColour);
    setPalette(colours);
    // Makes Qt fill the host with the palette's Window colour set above.
    setAutoFillBackground(true);
}

QImage Host::render() {
    if (!isVisible())
        show();
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace tavo::controls::testing

#include "skins/picture_cut.h"

#include <QPainter>

namespace tavo::skins {

namespace {

template <typename Picture>
void CutInto(const QImage& bitmap, const SkinRect& source, Picture& picture) {
    const QRect inside = source.ToQRect() & bitmap.rect();
    if (inside.isEmpty()) {
        return;
    }
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(inside.topLeft() - QPoint(source.Left, source.Top), bitmap, inside);
}

}  // namespace

QImage BlankPicture(QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void CutPicture(const QImage& bitmap, const SkinRect& source, QImage& picture) {
    CutInto(bitmap, source, picture);
}

void CutPicture(const QImage& bitmap, const SkinRect& source, QPixmap& picture) {
    CutInto(bitmap, source, picture);
}

void DrawPiece(QPainter& painter, const QImage& bitmap, const SkinRect& source,
               const SkinRect& destination) {
    if (source.Width() <= 0 || source.Height() <= 0) {
        return;
    }
    const QRect inside = source.ToQRect() & bitmap.rect();
    if (inside.isEmpty()) {
        return;
    }
    // Map the part of the source that exists onto the matching part of the
    // destination, so a short bitmap does not stretch what it has.
    const double sx = double(destination.Width()) / source.Width();
    const double sy = double(destination.Height()) / source.Height();
    const QRectF target(destination.Left + (inside.left() - source.Left) * sx,
                        destination.Top + (inside.top() - source.Top) * sy, inside.width() * sx,
                        inside.height() * sy);
    painter.drawImage(target, bitmap, inside);
}

}  // namespace tavo::skins

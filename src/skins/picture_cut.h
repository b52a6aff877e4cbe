#pragma once
// Cutting skin pictures: a source rectangle of a loaded skin bitmap is copied
// unscaled to the top left corner (0, 0) of a control's picture. The copy
// replaces the pixels it covers; what lies outside the bitmap is not painted,
// so those pixels of the picture keep what they held, and what falls outside
// the picture is lost.
//
// Rectangles are in skin pixels. Bitmaps and pictures may hold several device
// pixels per skin pixel (their device pixel ratio, see LoadSkinPicture): a cut
// copies the device pixels of the source rectangle, so a high-resolution
// bitmap stays sharp in a picture of the same scale.

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include "skins/skin_rect.h"

namespace tavo::skins {

// A fully transparent picture for a control of `size` skin pixels at the
// display scale, ready for cuts.
QImage BlankPicture(QSize size);
QImage BlankPicture(QSize size, int scale);

void CutPicture(const QImage& bitmap, const SkinRect& source, QImage& picture);
void CutPicture(const QImage& bitmap, const SkinRect& source, QPixmap& picture);

// Draws `source` of `bitmap` into `destination` of the painter's device,
// scaled when the sizes differ (the stretched playlist frame pieces). Parts of
// the source outside the bitmap are left out.
void DrawPiece(QPainter& painter, const QImage& bitmap, const SkinRect& source,
               const SkinRect& destination);

}  // namespace tavo::skins

/*
 * Draws on an image in skin pixels, each of which covers a square of device pixels. Shapes go
 * through Device, which scales a rectangle, and FillDevice, which clips it and sets the pixels;
 * Paste clips for itself, and text is handed to PixelFont. Faces and grooves are layered from
 * fills, gradients and bevels, where later layers overwrite earlier ones, so the order of calls
 * decides what is seen.
 */
#include "art_painter.h"

#include <algorithm>

#include "pixel_font.h"

namespace tavo::skingen {

QColor Mix(QColor a, QColor b, double t) {
    // Adding 0.5 before the cut to int rounds to nearest: 10 to 20 at 0.25 gives 13. This holds
    // for t from 0 to 1. Alpha is dropped and the result is opaque.
    auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

QImage BlankArt(QSize size, QColor c, int scale) {
    QImage image(size * scale, QImage::Format_RGB32);
    // ArtPainter reads its scale back from this ratio, so it must be set before a painter is made
    // on the image.
    image.setDevicePixelRatio(scale);
    image.fill(c);
    return image;
}

// Keeps a reference, so the image must outlive the painter. A ratio below 1 still gives scale 1,
// and rect_ relies on scale_ being initialised before it.
ArtPainter::ArtPainter(QImage& image)
    : image_(image),
      scale_(std::max(1, int(image.devicePixelRatio() + 0.5))),
      rect_(QPoint(0, 0), image.size() / scale_) {}

QRect ArtPainter::Device(const QRect& r) const {
    // Scales the size, not the bottom right corner, which QRect counts inclusively: 4 x 1 at (2,
    // 3) becomes 8 x 2 at (4, 6) for scale 2.
    return QRect(r.topLeft() * scale_, r.size() * scale_);
}

void ArtPainter::FillDevice(const QRect& deviceRect, QColor c) {
    // Shapes may hang over the edge. An empty intersection has its right below its left, so the
    // loops do not run.
    const QRect clipped = deviceRect & image_.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            image_.setPixelColor(x, y, c);
        }
    }
}

void ArtPainter::Pixel(int x, int y, QColor c) {
    Fill(QRect(x, y, 1, 1), c);
}

void ArtPainter::Fill(const QRect& r, QColor c) {
    FillDevice(Device(r), c);
}

namespace {

int Offset(ArtPainter::Side side, int scale) {
    switch (side) {
        case ArtPainter::Side::Near:
            return 0;
        case ArtPainter::Side::Far:
            return scale - 1;
        case ArtPainter::Side::Middle:
            break;
    }
    // An even scale has no middle row and takes the upper one: scale 2 gives 0, scale 3 gives 1.
    return (scale - 1) / 2;
}

}  // namespace

void ArtPainter::HLine(int x0, int x1, int y, QColor c, Side side) {
    const QRect row = Device(QRect(QPoint(x0, y), QPoint(x1, y)));
    FillDevice(QRect(row.left(), row.top() + Offset(side, scale_), row.width(), 1), c);
}

void ArtPainter::VLine(int x, int y0, int y1, QColor c, Side side) {
    const QRect column = Device(QRect(QPoint(x, y0), QPoint(x, y1)));
    FillDevice(QRect(column.left() + Offset(side, scale_), column.top(), 1, column.height()), c);
}

void ArtPainter::Paste(int x, int y, const QImage& picture) {
    const QPoint at(x * scale_, y * scale_);
    // The loop runs over the picture's device pixels, one to one; only the position is scaled.
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            if (image_.rect().contains(at + QPoint(px, py))) {
                image_.setPixelColor(at + QPoint(px, py), picture.pixelColor(px, py));
            }
        }
    }
}

void ArtPainter::Outline(const QRect& r, QColor c) {
    Bevel(r, c, c);
}

void ArtPainter::VGradient(const QRect& r, QColor top, QColor bottom) {
    const QRect device = Device(r);
    const int rows = device.height();
    for (int i = 0; i < rows; ++i) {
        // Dividing by rows - 1 makes the last row exactly the bottom colour; a single row takes
        // the top colour and avoids a division by zero.
        const double t = rows > 1 ? double(i) / (rows - 1) : 0.0;
        FillDevice(QRect(device.left(), device.top() + i, device.width(), 1), Mix(top, bottom, t));
    }
}

void ArtPainter::Bevel(const QRect& r, QColor light, QColor dark) {
    HLine(r.left(), r.right(), r.top(), light, Side::Near);
    VLine(r.left(), r.top(), r.bottom(), light, Side::Near);
    // Drawn after the light edges, the dark ones take the top right and bottom left corners.
    HLine(r.left(), r.right(), r.bottom(), dark, Side::Far);
    VLine(r.right(), r.top(), r.bottom(), dark, Side::Far);
}

void ArtPainter::RaisedFace(const QRect& r, const Palette& p) {
    VGradient(r, p.FaceTop, p.FaceBottom);
    Outline(r, p.Outline);
    // The bevel sits one skin pixel in. At scale 2 a device row of the gradient stays visible
    // between it and the outline.
    Bevel(r.adjusted(1, 1, -1, -1), p.Highlight, p.Shadow);
}

void ArtPainter::PressedFace(const QRect& r, const Palette& p) {
    VGradient(r, p.PressedTop, p.PressedBottom);
    Outline(r, p.Outline);
    Bevel(r.adjusted(1, 1, -1, -1), p.Shadow, p.PressedBottom);
}

void ArtPainter::Groove(const QRect& r, QColor fill, const Palette& p) {
    Fill(r, fill);
    Bevel(r, p.TrackDark, p.TrackLight);
}

void ArtPainter::Ridges(int x0, int x1, int y, const Palette& p) {
    for (int i = 0; i < 2; ++i) {
        // Far for the dark line and Near for the light one below keep the pair touching at every
        // scale.
        HLine(x0, x1, y + 3 * i, p.Ridge, Side::Far);
        HLine(x0, x1, y + 3 * i + 1, p.Highlight, Side::Near);
    }
}

void ArtPainter::TriangleRight(int x, int y, int height, QColor c) {
    const int half = height / 2;
    for (int row = 0; row < height; ++row) {
        // For height 7, half is 3 and the rows are 1, 2, 3, 4, 3, 2, 1 pixels long, because x +
        // len is included.
        const int len = half - std::abs(row - half);
        Fill(QRect(QPoint(x, y + row), QPoint(x + len, y + row)), c);
    }
}

void ArtPainter::TriangleLeft(int x, int y, int height, QColor c) {
    const int half = height / 2;
    for (int row = 0; row < height; ++row) {
        const int len = half - std::abs(row - half);
        Fill(QRect(QPoint(x + half - len, y + row), QPoint(x + half, y + row)), c);
    }
}

void ArtPainter::TriangleUp(int x, int y, int width, QColor c) {
    const int rows = (width + 1) / 2;
    for (int row = 0; row < rows; ++row) {
        const int centre = x + width / 2;
        Fill(QRect(QPoint(centre - row, y + row), QPoint(centre + row, y + row)), c);
    }
}

void ArtPainter::Text(int x, int y, const QString& text, QColor c) {
    PixelFont::Draw(image_, x, y, text, c);
}

void ArtPainter::TextCentred(int centreX, int y, const QString& text, QColor c) {
    PixelFont::DrawCentred(image_, centreX, y, text, c);
}

void ArtPainter::EmbossedText(int x, int y, const QString& text, QColor c, QColor shadow) {
    // The shadow goes first so that the text covers it where they overlap.
    PixelFont::Draw(image_, x + 1, y + 1, text, shadow);
    PixelFont::Draw(image_, x, y, text, c);
}

}  // namespace tavo::skingen

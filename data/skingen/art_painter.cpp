#include "art_painter.h"

#include "pixel_font.h"

namespace tavo::skingen {

QColor Mix(QColor a, QColor b, double t) {
    auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

void ArtPainter::Pixel(int x, int y, QColor c) {
    if (image_.rect().contains(x, y)) {
        image_.setPixelColor(x, y, c);
    }
}

void ArtPainter::Fill(const QRect& r, QColor c) {
    const QRect clipped = r & image_.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            image_.setPixelColor(x, y, c);
        }
    }
}

void ArtPainter::HLine(int x0, int x1, int y, QColor c) {
    Fill(QRect(QPoint(x0, y), QPoint(x1, y)), c);
}

void ArtPainter::VLine(int x, int y0, int y1, QColor c) {
    Fill(QRect(QPoint(x, y0), QPoint(x, y1)), c);
}

void ArtPainter::Outline(const QRect& r, QColor c) {
    Bevel(r, c, c);
}

void ArtPainter::VGradient(const QRect& r, QColor top, QColor bottom) {
    const int rows = r.height();
    for (int i = 0; i < rows; ++i) {
        const double t = rows > 1 ? double(i) / (rows - 1) : 0.0;
        HLine(r.left(), r.right(), r.top() + i, Mix(top, bottom, t));
    }
}

void ArtPainter::Bevel(const QRect& r, QColor light, QColor dark) {
    HLine(r.left(), r.right(), r.top(), light);
    VLine(r.left(), r.top(), r.bottom(), light);
    HLine(r.left(), r.right(), r.bottom(), dark);
    VLine(r.right(), r.top(), r.bottom(), dark);
}

void ArtPainter::RaisedFace(const QRect& r, const Palette& p) {
    VGradient(r, p.FaceTop, p.FaceBottom);
    Outline(r, p.Outline);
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
        HLine(x0, x1, y + 3 * i, p.Ridge);
        HLine(x0, x1, y + 3 * i + 1, p.Highlight);
    }
}

void ArtPainter::TriangleRight(int x, int y, int height, QColor c) {
    const int half = height / 2;
    for (int row = 0; row < height; ++row) {
        const int len = half - std::abs(row - half);
        HLine(x, x + len, y + row, c);
    }
}

void ArtPainter::TriangleLeft(int x, int y, int height, QColor c) {
    const int half = height / 2;
    for (int row = 0; row < height; ++row) {
        const int len = half - std::abs(row - half);
        HLine(x + half - len, x + half, y + row, c);
    }
}

void ArtPainter::TriangleUp(int x, int y, int width, QColor c) {
    const int rows = (width + 1) / 2;
    for (int row = 0; row < rows; ++row) {
        const int centre = x + width / 2;
        HLine(centre - row, centre + row, y + row, c);
    }
}

void ArtPainter::Text(int x, int y, const QString& text, QColor c) {
    PixelFont::Draw(image_, x, y, text, c);
}

void ArtPainter::TextCentred(int centreX, int y, const QString& text, QColor c) {
    PixelFont::DrawCentred(image_, centreX, y, text, c);
}

void ArtPainter::EmbossedText(int x, int y, const QString& text, QColor c, QColor shadow) {
    PixelFont::Draw(image_, x + 1, y + 1, text, shadow);
    PixelFont::Draw(image_, x, y, text, c);
}

}  // namespace tavo::skingen

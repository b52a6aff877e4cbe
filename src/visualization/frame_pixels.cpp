#include "visualization/frame_pixels.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavo::visualization {

namespace {

inline void Plot(QImage& image, int x, int y, QRgb color) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
}

}  // namespace

QImage MakeFrameBitmap(int width, int height) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(QColor(Qt::black));
    return image;
}

void FillRect(QImage& image, int left, int top, int right, int bottom, QRgb color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    for (int y = top; y < bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + left, row + std::max(left, right), color);
    }
}

void OutlinedRect(QImage& image, int left, int top, int right, int bottom, QRgb pen, QRgb brush) {
    if (right <= left || bottom <= top)
        return;
    FillRect(image, left, top, right, bottom, pen);
    FillRect(image, left + 1, top + 1, right - 1, bottom - 1, brush);
}

void Line(QImage& image, int x0, int y0, int x1, int y1, QRgb color) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const int steps = std::max(dx, dy);
    // Bresenham along the major axis; the last of the steps + 1 points is
    // the end point, left for the next segment.
    int error = (dx > dy ? dx : -dy) / 2;
    int x = x0;
    int y = y0;
    for (int i = 0; i < steps; ++i) {
        Plot(image, x, y, color);
        const int e = error;
        if (e > -dx) {
            error -= dy;
            x += sx;
        }
        if (e < dy) {
            error += dx;
            y += sy;
        }
    }
}

void CopyPixels(const QImage& source, QImage& target) {
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    if (width <= 0)
        return;
    if (target.depth() != 32 || source.depth() != 32) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), source);
        return;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(target.scanLine(y), source.constScanLine(y), size_t(width) * sizeof(QRgb));
}

}  // namespace tavo::visualization

/*
 * Paints three fixed-size pictures with QPainter and returns them as images. The splash and the
 * about picture are built from the same helpers, back to front: Backdrop covers every pixel, waves
 * and bars go over it, then text, and Frame comes last so that nothing overlaps the border. The
 * hint picture uses none of the helpers. Positions are plain pixel numbers that depend on each
 * other, so moving one item means checking its neighbours. Text needs a running QGuiApplication.
 */
#include "shell_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace tavo::shellgen {

namespace {

const QColor kNight(12, 20, 38);
const QColor kDeep(24, 44, 82);
const QColor kGlow(88, 150, 230);
const QColor kIce(198, 225, 255);
const QColor kAmber(255, 196, 84);

// The size is in pixels, not points, so that text keeps fitting the fixed rectangles whatever the
// screen's resolution.
QFont Face(int pixels, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void Backdrop(QPainter& p, const QRect& r) {
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, kDeep);
    body.setColorAt(1, kNight);
    p.fillRect(r, body);
    // The centre is counted from 0,0 and not from the corner of r, so callers pass the whole
    // picture's rectangle. For 320 x 180 the halo sits at (89.6, 75.6) with radius 176 and fades
    // to nothing there.
    QRadialGradient halo(QPointF(r.width() * 0.28, r.height() * 0.42), r.width() * 0.55);
    halo.setColorAt(0, QColor(60, 110, 190, 110));
    halo.setColorAt(1, QColor(60, 110, 190, 0));
    p.fillRect(r, halo);
}

// A row of rising and falling bars with peak caps: the mark of the player.
void BarsMark(QPainter& p, QPointF origin, double barWidth, double gap, double height) {
    // The origin is the bottom left corner of the first bar. Eight bars of width 8 with gaps of 3
    // take 85 pixels, so the splash's mark runs from x 28 to 113 and stays clear of the title at
    // 120.
    static const double kLevels[] = {0.35, 0.6, 0.85, 1.0, 0.75, 0.5, 0.7, 0.4};
    double x = origin.x();
    for (double level : kLevels) {
        const double top = origin.y() - height * level;
        // The gradient spans the full height rather than this bar's own, so equal heights have
        // equal colours and only the bar at level 1.0 reaches kIce.
        QLinearGradient bar(QPointF(x, origin.y()), QPointF(x, origin.y() - height));
        bar.setColorAt(0, kGlow);
        bar.setColorAt(1, kIce);
        p.fillRect(QRectF(x, top, barWidth, origin.y() - top), bar);
        // The cap is 2 high and floats 0.35 of a bar width above the bar: 2.8 pixels for width 8.
        p.fillRect(QRectF(x, top - 2 - barWidth * 0.35, barWidth, 2), kAmber);
        x += barWidth + gap;
    }
}

// A soft wave across the picture, echoing the scopes.
void Wave(QPainter& p, const QRectF& band, double cycles, QColor colour) {
    QPainterPath path;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        // The second sine is 0 at both ends and 1 in the middle, so the wave swells from nothing
        // and never leaves the band. With 3.5 cycles in the splash's band, y 120 to 150, the
        // middle point has sines -1 and 1 and lies at y 120.
        const double y = band.center().y() +
                         std::sin(t * cycles * 2 * M_PI) * std::sin(t * M_PI) * band.height() / 2;
        const QPointF point(band.left() + t * band.width(), y);
        // The first point must be a move, or the path would begin with a line from 0,0.
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Frame(QPainter& p, const QRect& r) {
    p.setPen(QColor(120, 170, 240));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1;
    // without it the right and bottom edges would fall outside the picture.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(6, 10, 20));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

}  // namespace

QImage DrawSplash() {
    QImage image(320, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Backdrop(p, image.rect());
    Wave(p, QRectF(0, 120, 320, 30), 3.5, QColor(88, 150, 230, 90));
    BarsMark(p, QPointF(28, 112), 8, 3, 64);
    p.setPen(kIce);
    p.setFont(Face(54, true));
    p.drawText(QRect(120, 38, 190, 66), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavo"));
    p.setPen(kGlow);
    p.setFont(Face(15, false));
    p.drawText(QRect(124, 98, 190, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Media Player"));
    p.setPen(QColor(150, 170, 200));
    p.setFont(Face(11, false));
    p.drawText(QRect(0, 154, 312, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Загрузка…"));
    // Frame needs smoothing off, or its one-pixel lines would blur over two rows. Text has its own
    // hint and is not affected.
    p.setRenderHint(QPainter::Antialiasing, false);
    Frame(p, image.rect());
    return image;
}

QImage DrawHint() {
    QImage image(128, 24, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient face(0, 0, 0, 24);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(0.55, QColor(236, 244, 255));
    face.setColorAt(1, QColor(208, 226, 250));
    p.fillRect(image.rect(), face);
    // Three small bars in the margin before the text, which starts at x 20.
    const QColor bar(88, 150, 230);
    // All three bars end on row 18, since 12 + 7, 8 + 11 and 10 + 9 are each 19.
    p.fillRect(QRect(5, 12, 2, 7), bar);
    p.fillRect(QRect(8, 8, 2, 11), bar);
    p.fillRect(QRect(11, 10, 2, 9), bar);
    return image;
}

QImage DrawAbout() {
    QImage image(401, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Backdrop(p, image.rect());
    // Both waves are centred on y 170 and translucent. They are drawn before the text because they
    // cross the lines of the title block.
    Wave(p, QRectF(0, 150, 401, 40), 4.5, QColor(88, 150, 230, 70));
    Wave(p, QRectF(0, 156, 401, 28), 6.5, QColor(255, 196, 84, 50));

    BarsMark(p, QPointF(26, 118), 9, 3, 72);
    p.setPen(kIce);
    p.setFont(Face(40, true));
    p.drawText(QRect(20, 124, 170, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavo"));
    p.setPen(kGlow);
    p.setFont(Face(13, false));
    p.drawText(QRect(22, 170, 170, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Media Player"));

    // Under "Благодарности:" (at y 80), the thanks; then a rule and the
    // version.
    p.setPen(QColor(170, 190, 220));
    p.setFont(Face(11, false));
    p.drawText(QRect(224, 98, 170, 15), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("создателям Qt, FFmpeg,"));
    p.drawText(QRect(224, 113, 170, 15), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("SDL2 и zlib"));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(88, 150, 230, 160));
    p.drawLine(200, 138, 372, 138);
    p.setPen(QColor(150, 170, 200));
    p.drawText(QRect(200, 142, 180, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Версия 0.1 для Linux"));

    // The recessed panel the live spectrum draws over.
    const QRect panel(11, 256, 74, 41);
    p.fillRect(panel, QColor(4, 8, 16));
    p.setPen(QColor(20, 34, 58));
    // Grid lines fall on y 259, 263 and so on to 295, ten in all, one pixel short of the panel's
    // sides.
    for (int y = panel.top() + 3; y < panel.bottom(); y += 4)
        p.drawLine(panel.left() + 1, y, panel.right() - 1, y);
    p.setPen(QColor(2, 4, 8));
    p.drawLine(panel.left() - 1, panel.top() - 1, panel.right() + 1, panel.top() - 1);
    p.drawLine(panel.left() - 1, panel.top() - 1, panel.left() - 1, panel.bottom() + 1);
    // The light edges come after the dark ones and so take the two shared corners. The lower edge,
    // at y 297, lies just inside the frame's inner line at 298.
    p.setPen(QColor(70, 110, 170));
    p.drawLine(panel.left() - 1, panel.bottom() + 1, panel.right() + 1, panel.bottom() + 1);
    p.drawLine(panel.right() + 1, panel.top() - 1, panel.right() + 1, panel.bottom() + 1);

    p.setPen(QColor(120, 140, 170));
    p.setFont(Face(10, false));
    p.drawText(QRect(100, 278, 290, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Свободная программа · без гарантий"));
    Frame(p, image.rect());
    return image;
}

}  // namespace tavo::shellgen

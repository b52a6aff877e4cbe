/*
 * Draws small labels in one of two ways, chosen by the image's device pixel ratio. At 1x it copies
 * glyphs from a built-in table pixel by pixel; above that it paints the text with an outline font,
 * squeezed to the width the table gives. Width is therefore the common measure, and a label's
 * layout is the same at every scale. Coordinates are in skin pixels on both paths.
 */
#include "pixel_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <string_view>

namespace tavo::skingen {

namespace {

struct Glyph {
    char ch;
    // Top to bottom, '#' marks a set pixel. The five rows of a glyph must be equally long, since
    // its width is read from the first.
    std::string_view rows[5];
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}},
    {'.', {".", ".", ".", ".", "#"}},
    {':', {".", "#", ".", "#", "."}},
    {' ', {"..", "..", "..", "..", ".."}},
};
// clang-format on

const Glyph* Find(QChar c) {
    // Lower case shares the capitals' glyphs. A character outside Latin-1 becomes 0, which matches
    // no entry.
    const char ch = char(c.toUpper().toLatin1());
    for (const Glyph& g : kGlyphs) {
        if (g.ch == ch) {
            return &g;
        }
    }
    return nullptr;
}

int GlyphWidth(const Glyph* g) {
    // An unknown character takes 2 columns, as a space does.
    return g ? int(g->rows[0].size()) : 2;
}

// The outline face the labels are redrawn from at a finer scale.
QString LabelFamily() {
    // Static, so the font file is loaded only on the first call.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));
        // A font that failed to load has no families, and the generic name below takes over.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Sans Serif") : families.first();
    }();
    return family;
}

// `text` in a box of `width` x PixelFont::kHeight skin pixels at x, y: capital
// letters as high as the box, squeezed to its width when wider.
void DrawRedrawn(QImage& image, int x, int y, int width, const QString& text, QColor color) {
    const int scale = int(image.devicePixelRatio() + 0.5);
    QFont font(LabelFamily());
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(100);
    // Measures at 100 pixels to learn the capitals' share of the font size. With capitals 72 high
    // the share is 0.72, so at scale 2 the 10-pixel box needs a font of 10 / 0.72, rounded to 14.
    // The lower bound of 0.5 keeps an odd metric from blowing up the size.
    const double capHeight = std::max(QFontMetricsF(font).capHeight() / 100.0, 0.5);
    font.setPixelSize(std::max(1, int(PixelFont::kHeight * scale / capHeight + 0.5)));
    QFontMetricsF metrics(font);
    const double natural = metrics.horizontalAdvance(text);
    const double wanted = double(width) * scale;
    if (natural > wanted && natural > 0) {
        // Stretch is a percentage: text 40 wide in a box of 34 gets 85. Narrower text keeps its
        // natural width.
        font.setStretch(std::max(1, int(100.0 * wanted / natural)));
    }
    // Paint on device pixels: the painter works without the picture's ratio.
    QImage device = image;
    device.setDevicePixelRatio(1.0);
    {
        // The inner block ends the painter before the image it paints on is handed back.
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(color);
        // drawText takes the baseline, hence the box's bottom edge rather than its top.
        painter.drawText(QPointF(x * scale, (y + PixelFont::kHeight) * scale), text);
    }
    // The ratio has to be restored, because the next Draw on this image picks its path by it.
    device.setDevicePixelRatio(image.devicePixelRatio());
    image = device;
}

}  // namespace

int PixelFont::Width(const QString& text) {
    int width = 0;
    for (QChar c : text) {
        width += GlyphWidth(Find(c)) + 1;
    }
    // Drops the gap after the last glyph: "EQ" is 3 + 1 + 3 = 7 wide.
    return text.isEmpty() ? 0 : width - 1;
}

void PixelFont::Draw(QImage& image, int x, int y, const QString& text, QColor color) {
    if (image.devicePixelRatio() > 1.0) {
        DrawRedrawn(image, x, y, Width(text), text, color);
        return;
    }
    for (QChar c : text) {
        const Glyph* g = Find(c);
        if (g) {
            for (int row = 0; row < kHeight; ++row) {
                for (int col = 0; col < int(g->rows[row].size()); ++col) {
                    // Pixels outside the image are skipped, so a label may run over the edge.
                    if (g->rows[row][col] == '#' && image.rect().contains(x + col, y + row)) {
                        image.setPixelColor(x + col, y + row, color);
                    }
                }
            }
        }
        // Must advance just as Width counts, or centred labels would shift.
        x += GlyphWidth(g) + 1;
    }
}

void PixelFont::DrawCentred(QImage& image, int centreX, int y, const QString& text, QColor color) {
    // A width of 7 centred on 20 covers columns 17 to 23; an even width reaches one column further
    // to the left.
    Draw(image, centreX - Width(text) / 2, y, text, color);
}

}  // namespace tavo::skingen

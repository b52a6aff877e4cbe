#include "pixel_font.h"

#include <string_view>

namespace tavo::skingen {

namespace {

struct Glyph {
    char ch;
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
    const char ch = char(c.toUpper().toLatin1());
    for (const Glyph& g : kGlyphs) {
        if (g.ch == ch) {
            return &g;
        }
    }
    return nullptr;
}

int GlyphWidth(const Glyph* g) {
    return g ? int(g->rows[0].size()) : 2;
}

}  // namespace

int PixelFont::Width(const QString& text) {
    int width = 0;
    for (QChar c : text) {
        width += GlyphWidth(Find(c)) + 1;
    }
    return text.isEmpty() ? 0 : width - 1;
}

void PixelFont::Draw(QImage& image, int x, int y, const QString& text, QColor color) {
    for (QChar c : text) {
        const Glyph* g = Find(c);
        if (g) {
            for (int row = 0; row < kHeight; ++row) {
                for (int col = 0; col < int(g->rows[row].size()); ++col) {
                    if (g->rows[row][col] == '#' && image.rect().contains(x + col, y + row)) {
                        image.setPixelColor(x + col, y + row, color);
                    }
                }
            }
        }
        x += GlyphWidth(g) + 1;
    }
}

void PixelFont::DrawCentred(QImage& image, int centreX, int y, const QString& text, QColor color) {
    Draw(image, centreX - Width(text) / 2, y, text, color);
}

}  // namespace tavo::skingen

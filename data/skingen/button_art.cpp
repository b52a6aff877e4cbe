/*
 * Paints the normal and pressed pictures of the player's buttons onto three bitmaps. The catalogue
 * supplies the name and rectangles of each button, so a change there moves the art with it. Each
 * bitmap starts as a plain body-coloured image; every button then gets a face from ArtPainter and
 * on top of it a symbol from Glyph or, for the two-state buttons, a lamp and a label. Pressed
 * symbols sit lower and further right than normal ones, which makes the button seem to sink.
 */
#include "button_art.h"

#include "catalogue_sizes.h"
#include "skins/skin_catalogue.h"

namespace tavo::skingen {

using skins::ButtonCut;
using skins::SkinCatalogue;
using skins::SkinRect;

namespace {

QImage BodyImage(QSize size, const Palette& p) {
    // The body colour remains wherever no button is drawn. The palette's scale reaches the painter
    // through the image's pixel ratio.
    return BlankArt(size, p.BodyBottom, p.Scale);
}

// The face of a button: `rect` gives where in the bitmap, width and height
// may be narrower or lower than the cut (NextBtn's picture is 22 wide).
QRect Face(const SkinRect& rect, int width, int height) {
    return QRect(rect.Left, rect.Top, width, height);
}

void EmbossedGlyph(ArtPainter& art, std::string_view name, int cx, int cy, QColor c,
                   QColor shadow) {
    // The shadow, one skin pixel down and right, must come first, or it would cover part of the
    // symbol.
    ButtonArt::Glyph(art, name, cx + 1, cy + 1, shadow);
    ButtonArt::Glyph(art, name, cx, cy, c);
}

}  // namespace

// Names are matched exactly, and an unknown one draws nothing. The offsets are in skin pixels
// around the centre.
void ButtonArt::Glyph(ArtPainter& art, std::string_view name, int cx, int cy, QColor c) {
    if (name == "PlayBtn") {
        // Height 9 makes the triangle 5 wide: columns cx - 2 to cx + 2, rows cy - 4 to cy + 4.
        art.TriangleRight(cx - 2, cy - 4, 9, c);
    } else if (name == "PseBtn") {
        art.Fill(QRect(cx - 3, cy - 4, 2, 8), c);
        art.Fill(QRect(cx + 1, cy - 4, 2, 8), c);
    } else if (name == "StopBtn") {
        art.Fill(QRect(cx - 3, cy - 3, 7, 7), c);
    } else if (name == "PrevBtn") {
        // The mirror image of NextBtn in shape: a bar and two triangles, side by side without
        // gaps, over columns cx - 5 to cx + 4.
        art.Fill(QRect(cx - 5, cy - 3, 2, 7), c);
        art.TriangleLeft(cx - 3, cy - 3, 7, c);
        art.TriangleLeft(cx + 1, cy - 3, 7, c);
    } else if (name == "NextBtn") {
        art.TriangleRight(cx - 5, cy - 3, 7, c);
        art.TriangleRight(cx - 1, cy - 3, 7, c);
        art.Fill(QRect(cx + 3, cy - 3, 2, 7), c);
    } else if (name == "OpenBtn") {
        // Base 9 gives five rows, cy - 4 to cy. Row cy + 1 stays free, so the bar below reads as
        // separate.
        art.TriangleUp(cx - 4, cy - 4, 9, c);
        art.Fill(QRect(cx - 4, cy + 2, 9, 2), c);
    } else if (name == "LeftTopButton") {
        for (int i = 0; i < 3; ++i) {
            art.HLine(cx - 2, cx + 2, cy - 2 + 2 * i, c);
        }
    } else if (name == "MinBtn") {
        art.Fill(QRect(cx - 2, cy + 1, 5, 2), c);
    } else if (name == "CseBtn") {
        for (int i = -2; i <= 2; ++i) {
            // The two diagonals meet at i = 0, where the same pixel is set twice.
            art.Pixel(cx + i, cy + i, c);
            art.Pixel(cx + i, cy - i, c);
        }
    } else if (name == "MaxBtn") {
        art.Outline(QRect(cx - 2, cy - 2, 5, 5), c);
        // A second line right under the top edge makes the window symbol's title bar look thicker.
        art.HLine(cx - 2, cx + 2, cy - 1, c);
    }
}

QImage ButtonArt::TitleBar(const Palette& p) {
    QImage image = BodyImage(CutBitmapSize("titlebar.bmp"), p);
    ArtPainter art(image);
    for (const ButtonCut& b : SkinCatalogue::TitleBarButtons) {
        const QRect normal = Face(b.Normal, b.Width, b.Height);
        art.RaisedFace(normal, p);
        // 4, 4 is the middle of a 9 x 9 face, whose pixels count from 0 to 8. The pressed symbol
        // below uses 5, 5.
        EmbossedGlyph(art, b.Name, normal.left() + 4, normal.top() + 4, p.Glyph, p.GlyphShadow);
        const QRect pressed = Face(b.Pressed, b.Width, b.Height);
        art.PressedFace(pressed, p);
        // No room for a shadow on a 9 x 9 face.
        Glyph(art, b.Name, pressed.left() + 5, pressed.top() + 5, p.AccentGlyph);
    }
    return image;
}

// Each transport button is drawn 16 rows high. Its normal picture is 18 rows,
// so the two rows under it are the first two rows of the pressed face, drawn
// dark: under the raised button they read as its shadow, on the held button as
// the top of the hollow.
QImage ButtonArt::TransportButtons(const Palette& p) {
    QImage image = BodyImage(CutBitmapSize("cbuttons.bmp"), p);
    ArtPainter art(image);
    for (const ButtonCut& b : SkinCatalogue::TransportButtons) {
        // The face takes its height from the Released cut, so the remaining rows of the Normal cut
        // are left for the pressed face.
        const int faceHeight = b.Released.Height();
        const QRect normal = Face(b.Normal, b.Width, faceHeight);
        art.RaisedFace(normal, p);
        const QColor glyph = b.Name == "PlayBtn" ? p.AccentGlyph : p.Glyph;
        // For 16 rows the centre is row 7, and the play triangle covers rows 3 to 11. For a width
        // of 22 the centre is column 11, and NextBtn covers columns 6 to 15 with six free on each
        // side.
        EmbossedGlyph(art, b.Name, normal.left() + b.Width / 2, normal.top() + faceHeight / 2 - 1,
                      glyph, p.GlyphShadow);

        const QRect pressed = Face(b.Pressed, b.Width, b.Pressed.Height());
        // Much like PressedFace, but with no line down the right side, and with the inner lines in
        // the middle of their skin pixels. The outline and the dark line under it form the two
        // rows that also serve the normal picture.
        art.VGradient(pressed, p.PressedTop, p.PressedBottom);
        art.Outline(pressed, p.Outline);
        art.HLine(pressed.left() + 1, pressed.right() - 1, pressed.top() + 1, p.Shadow);
        art.VLine(pressed.left() + 1, pressed.top() + 1, pressed.bottom() - 1, p.Shadow);
        // Drawn after the left shadow line, this takes the corner pixel they share.
        art.HLine(pressed.left() + 1, pressed.right() - 1, pressed.bottom() - 1, p.PressedBottom);
        EmbossedGlyph(art, b.Name, pressed.left() + b.Width / 2 + 1,
                      pressed.top() + pressed.height() / 2, p.AccentGlyph, p.GlyphShadow);
    }
    return image;
}

QImage ButtonArt::ShuffleRepeat(const Palette& p) {
    QImage image = BodyImage(CutBitmapSize("shufrep.bmp"), p);
    ArtPainter art(image);
    for (const skins::ToggleCut& t : SkinCatalogue::ToggleButtons) {
        // Every toggle not named RepBtn gets the SHUF label.
        const QString label = t.Name == "RepBtn" ? QStringLiteral("REP") : QStringLiteral("SHUF");
        for (bool on : {false, true}) {
            const SkinRect& rect = on ? t.FlagOn : t.FlagOff;
            const QRect face(rect.Left, rect.Top, t.Width, t.Height);
            if (on) {
                art.PressedFace(face, p);
            } else {
                art.RaisedFace(face, p);
            }
            // Lamp and label both move by this one pixel, so they sink together when the button is
            // on.
            const int shift = on ? 1 : 0;
            const QRect led(face.left() + 4 + shift, face.top() + 6 + shift, 3, 3);
            art.Fill(led, on ? p.Accent : p.LedOff);
            // The outline lies in the ring around the 3 x 3 lamp and leaves its colour whole: 5 x
            // 5 in all, from column 3 to 7 of the face when off.
            art.Outline(led.adjusted(-1, -1, 1, 1), p.Outline);
            const int centre = face.left() + 17 + shift;
            const int textY = face.top() + 5 + shift;
            // The shadow is drawn first, as in EmbossedGlyph, here with centred text.
            art.TextCentred(centre + 1, textY + 1, label, p.GlyphShadow);
            art.TextCentred(centre, textY, label, on ? p.AccentGlyph : p.Glyph);
        }
    }
    return image;
}

}  // namespace tavo::skingen

/*
 * Builds the two skins' colour sets as plain values, one dark and one light. Both leave Scale at
 * 1; a caller that wants finer pictures copies the palette and raises it. Each function has to set
 * every colour, since a QColor left at its default is invalid and the drawing code doesn't check
 * for that.
 */
#include "palette.h"

namespace tavo::skingen {

Palette Palette::Classic() {
    Palette p;
    p.Folder = QStringLiteral("TavoClassic");
    p.SkinName = QStringLiteral("Tavo Classic");
    p.AuthorName = QStringLiteral("Tavo developers");
    p.Version = QStringLiteral("1.0");
    p.BodyTop = QColor(0x4a, 0x50, 0x59);
    p.BodyBottom = QColor(0x2c, 0x30, 0x37);
    p.Highlight = QColor(0x6d, 0x75, 0x80);
    p.Shadow = QColor(0x1b, 0x1e, 0x23);
    p.Outline = QColor(0x0b, 0x0c, 0x0f);
    p.Ridge = QColor(0x23, 0x27, 0x2d);
    p.TitleTop = QColor(0x2f, 0x4d, 0x78);
    p.TitleBottom = QColor(0x1a, 0x2c, 0x48);
    p.TitleText = QColor(0xe6, 0xee, 0xf8);
    p.FaceTop = QColor(0x5c, 0x63, 0x6d);
    p.FaceBottom = QColor(0x3b, 0x40, 0x48);
    // Pressed faces run from dark to light, the reverse of the raised face above, so the button
    // looks pushed in.
    p.PressedTop = QColor(0x2a, 0x2e, 0x34);
    p.PressedBottom = QColor(0x36, 0x3b, 0x42);
    p.Glyph = QColor(0xe2, 0xea, 0xf2);
    p.GlyphShadow = QColor(0x1e, 0x22, 0x27);
    p.Accent = QColor(0x4d, 0xa6, 0xff);
    p.AccentDark = QColor(0x1f, 0x4f, 0x8a);
    // Copies the accent, so it has to come after Accent is set. On these dark faces the bright
    // accent is readable as it is.
    p.AccentGlyph = p.Accent;
    p.LedOff = QColor(0x1c, 0x2a, 0x3a);
    p.Label = QColor(0xa9, 0xb6, 0xc5);
    p.TrackDark = QColor(0x10, 0x12, 0x16);
    p.TrackLight = QColor(0x5e, 0x66, 0x71);
    p.LcdGrid = QColor(0x0c, 0x16, 0x22);
    p.PlayingTop = QColor(0x24, 0x44, 0x72);
    p.PlayingBottom = QColor(0x13, 0x27, 0x46);
    p.PlayingMark = QColor(0x4d, 0xa6, 0xff);
    p.SelectedTop = QColor(0x86, 0xb4, 0xe8);
    p.SelectedBottom = QColor(0x5a, 0x8c, 0xc8);
    p.NoteIdle = QColor(0x55, 0x7a, 0xa6);
    // Dark, because this note is drawn on the light selected row, while the idle note stands on
    // black.
    p.NoteSelected = QColor(0x10, 0x24, 0x40);
    p.SpectrumPen = QColor(90, 170, 255);
    p.SpectrumPeak = QColor(230, 242, 255);
    p.OscilloscopePen = QColor(120, 200, 255);
    p.LevelsPen = QColor(70, 150, 240);
    return p;
}

Palette Palette::Amber() {
    Palette p;
    p.Folder = QStringLiteral("TavoAmber");
    p.SkinName = QStringLiteral("Tavo Amber");
    p.AuthorName = QStringLiteral("Tavo developers");
    p.Version = QStringLiteral("1.0");
    p.BodyTop = QColor(0xee, 0xe2, 0xc8);
    p.BodyBottom = QColor(0xcf, 0xbb, 0x93);
    p.Highlight = QColor(0xfd, 0xf7, 0xea);
    p.Shadow = QColor(0x9a, 0x83, 0x5a);
    p.Outline = QColor(0x4a, 0x38, 0x22);
    p.Ridge = QColor(0xb8, 0xa2, 0x78);
    p.TitleTop = QColor(0xd9, 0x8a, 0x2b);
    p.TitleBottom = QColor(0xa8, 0x5e, 0x12);
    p.TitleText = QColor(0xff, 0xf6, 0xe4);
    p.FaceTop = QColor(0xfa, 0xf1, 0xdf);
    p.FaceBottom = QColor(0xdc, 0xc8, 0xa2);
    p.PressedTop = QColor(0xc2, 0xab, 0x80);
    p.PressedBottom = QColor(0xd6, 0xc2, 0x9b);
    p.Glyph = QColor(0x4a, 0x33, 0x1c);
    // Lighter than the glyph here, unlike in the dark skin: on a light face the offset copy reads
    // as a lit lower edge.
    p.GlyphShadow = QColor(0xff, 0xfb, 0xf2);
    p.Accent = QColor(0xe0, 0x7a, 0x10);
    p.AccentDark = QColor(0x8a, 0x4a, 0x0a);
    // Darker than Accent, which would be too faint as text on these light faces.
    p.AccentGlyph = QColor(0x9c, 0x46, 0x00);
    p.LedOff = QColor(0xa8, 0x94, 0x70);
    p.Label = QColor(0x6b, 0x52, 0x32);
    p.TrackDark = QColor(0x5c, 0x47, 0x2c);
    p.TrackLight = QColor(0xfb, 0xf3, 0xe2);
    // Stays nearly black even in the light skin, because the analyser's background is black in
    // both.
    p.LcdGrid = QColor(0x24, 0x14, 0x06);
    p.PlayingTop = QColor(0x6a, 0x3c, 0x10);
    p.PlayingBottom = QColor(0x44, 0x24, 0x06);
    p.PlayingMark = QColor(0xff, 0xa8, 0x30);
    p.SelectedTop = QColor(0xf2, 0xb2, 0x5a);
    p.SelectedBottom = QColor(0xd0, 0x88, 0x2a);
    p.NoteIdle = QColor(0xa0, 0x6a, 0x28);
    p.NoteSelected = QColor(0x40, 0x24, 0x06);
    p.SpectrumPen = QColor(255, 170, 40);
    p.SpectrumPeak = QColor(255, 240, 200);
    p.OscilloscopePen = QColor(255, 190, 80);
    p.LevelsPen = QColor(240, 140, 30);
    return p;
}

}  // namespace tavo::skingen

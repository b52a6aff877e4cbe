#pragma once
// The colours and texts of one bundled skin. Every picture of a skin is drawn
// from its palette alone, so the two skins differ only here.

#include <QColor>
#include <QString>

namespace tavo::skingen {

struct Palette {
    QString Folder;  // folder name under Skins/
    // Device pixels per skin pixel the pictures are drawn at: 1, or 2 and 3
    // for the name@2x.bmp and name@3x.bmp pictures of finer screens.
    int Scale = 1;
    QString SkinName;
    QString AuthorName;
    QString Version;

    // Window body: a vertical gradient with a 1-px bevel and a dark outline.
    QColor BodyTop;
    QColor BodyBottom;
    QColor Highlight;
    QColor Shadow;
    QColor Outline;
    QColor Ridge;  // engraved lines of title strips

    // Title strips.
    QColor TitleTop;
    QColor TitleBottom;
    QColor TitleText;

    // Buttons.
    QColor FaceTop;
    QColor FaceBottom;
    QColor PressedTop;
    QColor PressedBottom;
    QColor Glyph;
    QColor GlyphShadow;
    QColor Accent;  // lit LEDs, held thumbs, analyser bars
    QColor AccentDark;
    // The accent as glyph and label colour on faces and the body: lit labels,
    // the play symbol, pressed symbols and the logo. Dark enough to read on
    // the pressed face of a light skin.
    QColor AccentGlyph;
    QColor LedOff;

    // Labels engraved on the body, and the recessed tracks of sliders.
    QColor Label;
    QColor TrackDark;
    QColor TrackLight;
    QColor LcdGrid;  // unlit cells of the analyser background

    // Playlist rows: playing and selected backgrounds, the note icon.
    QColor PlayingTop;
    QColor PlayingBottom;
    QColor PlayingMark;
    QColor SelectedTop;
    QColor SelectedBottom;
    QColor NoteIdle;
    QColor NoteSelected;

    // skin.ini analyser colours.
    QColor SpectrumPen;
    QColor SpectrumPeak;
    QColor OscilloscopePen;
    QColor LevelsPen;

    static Palette Classic();
    static Palette Amber();
};

}  // namespace tavo::skingen

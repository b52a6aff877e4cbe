#pragma once
// The one catalogue of what each skin bitmap paints: for every picture the
// bitmap it comes from and the rectangle cut out of it. Window code takes its
// rectangles from here and from nowhere else; the bundled skins are drawn from
// the same table.
//
// Every cut goes to the top left corner (0, 0) of the destination picture and
// has the size of its source, so nothing is scaled. The two exceptions carry
// their destinations here: the playlist frame pieces and the playlist row
// slices, whose destinations follow the window or row size.

#include <array>
#include <string_view>
#include <vector>

#include <QRect>

#include "skins/skin_rect.h"

namespace tavo::skins {

// The 22 bitmaps every skin folder holds, in the order the check tests them.
// "skin.ini" is not among them. The build reads this list as well.
inline constexpr std::array<std::string_view, 22> kSkinFiles{
    "top.bmp",     "main.bmp",       "spectr.bmp",     "titlebar.bmp",   "cbuttons.bmp",
    "eqmain.bmp",  "scrollbar1.bmp", "scrollbar2.bmp", "scrollbar3.bmp", "volume1.bmp",
    "volume2.bmp", "volume3.bmp",    "posbar1.bmp",    "posbar2.bmp",    "posbar3.bmp",
    "song.bmp",    "song1.bmp",      "song2.bmp",      "pledit.bmp",     "shufrep.bmp",
    "item.bmp",    "itemselect.bmp"};

// A push button that its window paints: the normal picture at construction and
// at every skin application, the pressed picture at a press, the released one
// at the release. Pressed and released cuts may be lower than the picture; the
// rows below them keep what the normal picture put there.
struct ButtonCut {
    std::string_view Name;  // the button's component Name
    std::string_view File;
    int Width;  // size of the button's own picture
    int Height;
    SkinRect Normal;
    SkinRect Pressed;
    SkinRect Released;
};

// A button whose picture follows a player flag; it has no pressed picture.
struct ToggleCut {
    std::string_view Name;
    std::string_view File;
    int Width;
    int Height;
    SkinRect FlagOff;
    SkinRect FlagOn;
};

// The three pictures of a checked button (pointer over it, checked, neither).
struct CheckedButtonCut {
    std::string_view Name;
    std::string_view File;
    int Width;
    int Height;
    SkinRect Normal;
    SkinRect EnterButton;
    SkinRect CheckButton;
};

// The track and the two thumbs of a slider cut out of one bitmap.
struct SliderCut {
    std::string_view Name;
    std::string_view File;
    SkinRect Background;
    SkinRect Seek;
    SkinRect SeekMove;
};

// One picture cut out of a bitmap for a panel.
struct PanelCut {
    std::string_view Name;
    std::string_view File;
    SkinRect Source;
};

// A picture loaded whole from its file and drawn unscaled at the control's top
// left corner (the scroll bar track is stretched by its control instead).
// ShownWidth and ShownHeight are the size of the control that shows it; 0 where
// that size follows a window.
struct WholeFilePicture {
    std::string_view Target;
    std::string_view File;
    int ShownWidth;
    int ShownHeight;
};

// One coordinate of a destination that follows an extent (a window's width or
// height): measured from the start, from the half (extent div 2) or from the end.
struct FrameCoord {
    enum class From { Start, Half, End };
    From Base;
    int Offset;

    constexpr int Resolve(int extent) const {
        switch (Base) {
            case From::Start:
                return Offset;
            case From::Half:
                return extent / 2 + Offset;
            case From::End:
                return extent + Offset;
        }
        return Offset;
    }
};

// A piece cut from a bitmap into a destination that follows the size of what it
// covers. Stretched pieces are scaled to the destination; the others are copied.
struct FramePiece {
    std::string_view Name;
    SkinRect Source;
    FrameCoord Left;
    FrameCoord Top;
    FrameCoord Right;
    FrameCoord Bottom;
    bool Stretched;

    constexpr SkinRect Destination(int width, int height) const {
        return {Left.Resolve(width), Top.Resolve(height), Right.Resolve(width),
                Bottom.Resolve(height)};
    }
};

// Any source rectangle of the catalogue, for checks that walk all of them.
struct CatalogueCut {
    std::string_view File;
    std::string_view Target;
    SkinRect Source;
};

// Where a control lies in its window, in skin pixels. A negative Left counts
// from the window's right edge (the title bar buttons).
struct ControlPlace {
    std::string_view Name;
    int Left;
    int Top;
    int Width;
    int Height;

    constexpr QRect Rect(int windowWidth) const {
        return QRect(Left < 0 ? windowWidth + Left : Left, Top, Width, Height);
    }
};

// What a binding paints of its control.
enum class SkinSlot {
    Picture,     // the control's whole picture (setPicture, or a bitmap the window keeps)
    Canvas,      // cut into the control's canvas
    Background,  // a slider's track
    Seek,        // a slider's thumb
    SeekMove,    // a slider's thumb while dragged
    Normal,      // a checked button's three pictures
    EnterButton,
    CheckButton,
    Flag,  // Source while the control's flag is off, FlagOn while it is on
};

// One picture a skin gives a control: the file, the cut (an empty Source
// takes the whole file) and the control and slot it goes to.
struct SkinBinding {
    std::string_view File;
    std::string_view Control;
    SkinSlot Slot;
    SkinRect Source;
    SkinRect FlagOn;

    constexpr bool WholeFile() const { return Source.Width() <= 0 || Source.Height() <= 0; }
};

struct SkinCatalogue {
    using From = FrameCoord::From;

    // "titlebar.bmp": the four 9 x 9 window buttons; released is normal again.
    static constexpr ButtonCut LeftTopButton{"LeftTopButton", "titlebar.bmp", 9,           9,
                                             {0, 0, 9, 9},    {0, 9, 9, 18},  {0, 0, 9, 9}};
    static constexpr ButtonCut MinBtn{"MinBtn",       "titlebar.bmp", 9, 9, {9, 0, 18, 9},
                                      {9, 9, 18, 18}, {9, 0, 18, 9}};
    static constexpr ButtonCut CseBtn{"CseBtn",        "titlebar.bmp", 9, 9, {18, 0, 27, 9},
                                      {18, 9, 27, 18}, {18, 0, 27, 9}};
    static constexpr ButtonCut MaxBtn{"MaxBtn",        "titlebar.bmp", 9, 9, {0, 18, 9, 27},
                                      {9, 18, 18, 27}, {0, 18, 9, 27}};
    static constexpr std::array<ButtonCut, 4> TitleBarButtons{LeftTopButton, MinBtn, CseBtn,
                                                              MaxBtn};

    // "cbuttons.bmp": the transport buttons and the open-file button. The normal
    // pictures are 18 rows high, pressed and released 16. NextBtn's picture is
    // 22 wide, so the last column of its 23-pixel cuts falls outside it.
    static constexpr ButtonCut PrevBtn{"PrevBtn",       "cbuttons.bmp", 23, 18, {0, 0, 23, 18},
                                       {0, 16, 23, 32}, {0, 0, 23, 16}};
    static constexpr ButtonCut PlayBtn{"PlayBtn",        "cbuttons.bmp", 23, 18, {23, 0, 46, 18},
                                       {23, 16, 46, 32}, {23, 0, 46, 16}};
    static constexpr ButtonCut PseBtn{"PseBtn",         "cbuttons.bmp", 23, 18, {46, 0, 69, 18},
                                      {46, 16, 69, 32}, {46, 0, 69, 16}};
    static constexpr ButtonCut StopBtn{"StopBtn",        "cbuttons.bmp", 23, 18, {69, 0, 92, 18},
                                       {69, 16, 92, 32}, {69, 0, 92, 16}};
    static constexpr ButtonCut NextBtn{"NextBtn",         "cbuttons.bmp",  22, 18, {92, 0, 115, 18},
                                       {92, 16, 115, 32}, {92, 0, 115, 16}};
    static constexpr ButtonCut OpenBtn{
        "OpenBtn",          "cbuttons.bmp",   20, 16, {116, 0, 136, 16},
        {116, 16, 136, 32}, {116, 0, 136, 16}};
    static constexpr std::array<ButtonCut, 6> TransportButtons{PrevBtn, PlayBtn, PseBtn,
                                                               StopBtn, NextBtn, OpenBtn};

    // "shufrep.bmp": repeat and random play, picture by the flag.
    static constexpr ToggleCut RepBtn{"RepBtn", "shufrep.bmp",  28,
                                      15,       {0, 0, 28, 15}, {0, 15, 28, 30}};
    static constexpr ToggleCut RandBtn{"RandBtn", "shufrep.bmp",   28,
                                       15,        {46, 0, 74, 15}, {46, 15, 74, 30}};
    static constexpr std::array<ToggleCut, 2> ToggleButtons{RepBtn, RandBtn};

    // "eqmain.bmp": the equalizer window.
    static constexpr PanelCut EqBackground{"EqBackground", "eqmain.bmp", {0, 0, 275, 116}};
    static constexpr CheckedButtonCut EqOnOffButton{
        "EqOnOffButton",    "eqmain.bmp",        25, 12, {10, 119, 35, 131},
        {69, 119, 94, 131}, {128, 119, 153, 131}};
    // The same three pictures serve each of the ten band sliders.
    static constexpr SliderCut EqBand{
        "EqBand", "eqmain.bmp", {13, 164, 27, 227}, {0, 164, 11, 175}, {0, 176, 11, 187}};

    // Whole-file pictures.
    static constexpr std::array<WholeFilePicture, 16> WholeFiles{{
        {"TopPanel", "top.bmp", 275, 15},
        {"MainPanel", "main.bmp", 275, 116},
        {"SpectrumBackground", "spectr.bmp", 80, 30},
        {"ScrollBar.Background", "scrollbar1.bmp", 9, 0},
        {"ScrollBar.Seek", "scrollbar2.bmp", 9, 0},
        {"ScrollBar.SeekMove", "scrollbar3.bmp", 9, 0},
        {"VolumeBar.Background", "volume1.bmp", 114, 13},
        {"VolumeBar.Seek", "volume2.bmp", 114, 13},
        {"VolumeBar.SeekMove", "volume3.bmp", 114, 13},
        {"PosBar.Background", "posbar1.bmp", 248, 10},
        {"PosBar.Seek", "posbar2.bmp", 248, 10},
        {"PosBar.SeekMove", "posbar3.bmp", 248, 10},
        {"SongIcon", "song.bmp", 0, 30},
        {"CurrentSongIcon", "song1.bmp", 0, 30},
        {"SelectedSongIcon", "song2.bmp", 0, 30},
        {"PlEditBitmap", "pledit.bmp", 0, 0},
    }};

    // "pledit.bmp": the playlist frame, drawn in this order over the window's
    // width W and height H. The list inside is inset 25 left and right, 20 at
    // the top and 38 at the bottom.
    static constexpr std::array<FramePiece, 9> PlaylistFrame{{
        {"TopLeftCorner",
         {0, 0, 25, 20},
         {From::Start, 0},
         {From::Start, 0},
         {From::Start, 25},
         {From::Start, 20},
         false},
        {"TopFiller",
         {127, 0, 152, 20},
         {From::Start, 25},
         {From::Start, 0},
         {From::End, -25},
         {From::Start, 20},
         true},
        {"TopTitle",
         {26, 0, 126, 20},
         {From::Half, -50},
         {From::Start, 0},
         {From::Half, 50},
         {From::Start, 20},
         false},
        {"TopRightCorner",
         {153, 0, 178, 20},
         {From::End, -25},
         {From::Start, 0},
         {From::End, 0},
         {From::Start, 20},
         false},
        {"LeftEdge",
         {0, 42, 25, 71},
         {From::Start, 0},
         {From::Start, 20},
         {From::Start, 25},
         {From::End, 0},
         true},
        {"RightEdge",
         {27, 42, 52, 71},
         {From::End, -25},
         {From::Start, 20},
         {From::End, 0},
         {From::End, 0},
         true},
        {"BottomLeft",
         {0, 72, 125, 110},
         {From::Start, 0},
         {From::End, -38},
         {From::Start, 125},
         {From::End, 0},
         false},
        {"BottomFiller",
         {179, 0, 204, 38},
         {From::Start, 125},
         {From::End, -38},
         {From::End, -150},
         {From::End, 0},
         true},
        {"BottomRight",
         {126, 72, 276, 110},
         {From::End, -150},
         {From::End, -38},
         {From::End, 0},
         {From::End, 0},
         false},
    }};

    // "item.bmp" and "itemselect.bmp": the background of the playing and the
    // selected playlist row, in three slices over the row (W its width, H its
    // height). Source column 2 is never drawn.
    static constexpr std::array<FramePiece, 3> RowBackground{{
        {"RowLeft",
         {0, 0, 2, 30},
         {From::Start, 0},
         {From::Start, 0},
         {From::Start, 2},
         {From::End, 0},
         false},
        {"RowMiddle",
         {3, 0, 18, 30},
         {From::Start, 2},
         {From::Start, 0},
         {From::End, -2},
         {From::End, 0},
         true},
        {"RowRight",
         {18, 0, 20, 30},
         {From::End, -2},
         {From::Start, 0},
         {From::End, 0},
         {From::End, 0},
         false},
    }};
    static constexpr std::array<std::string_view, 2> RowBackgroundFiles{"item.bmp",
                                                                        "itemselect.bmp"};

    // Where each control of the main window lies, in the order of its
    // stacking (later ones above earlier ones).
    static constexpr std::array<ControlPlace, 21> MainWindowPlaces{{
        {"MainPanel", 0, 0, 275, 116},   {"TavoPanelText", 108, 23, 159, 14},
        {"CpuPanel", 108, 40, 159, 14},  {"TopPanel", 0, 0, 275, 15},
        {"AnalyzerBox", 25, 37, 80, 30}, {"LevelsBox", 25, 69, 80, 3},
        {"VolumeBar", 140, 62, 114, 13}, {"PosBar", 8, 76, 248, 10},
        {"LeftTopButton", 5, 3, 9, 9},   {"PrevBtn", 16, 88, 23, 18},
        {"PlayBtn", 39, 88, 23, 18},     {"PseBtn", 62, 88, 23, 18},
        {"StopBtn", 85, 88, 23, 18},     {"NextBtn", 108, 88, 22, 18},
        {"OpenBtn", 138, 88, 20, 16},    {"RepBtn", 210, 89, 28, 15},
        {"RandBtn", 175, 89, 28, 15},    {"TimePanel", 40, 20, 60, 16},
        {"MinBtn", -31, 3, 9, 9},        {"CseBtn", -11, 3, 9, 9},
        {"MaxBtn", -21, 3, 9, 9},
    }};

    // The equalizer window; the ten band sliders follow the first one at
    // EqBandStep pixels to the right each.
    static constexpr std::array<ControlPlace, 3> EqualizerPlaces{{
        {"EqBackground", 0, 0, 275, 116},
        {"EqOnOffButton", 10, 10, 25, 12},
        {"EqBand", 79, 37, 14, 63},
    }};
    static constexpr int EqBandStep = 18;

    // The place of control `name` in `places`; a zero place for a name not there.
    template <size_t N>
    static constexpr ControlPlace Place(const std::array<ControlPlace, N>& places,
                                        std::string_view name) {
        for (const ControlPlace& place : places)
            if (place.Name == name)
                return place;
        return {name, 0, 0, 0, 0};
    }
    static constexpr ControlPlace MainPlace(std::string_view name) {
        return Place(MainWindowPlaces, name);
    }
    static constexpr ControlPlace EqPlace(std::string_view name) {
        return Place(EqualizerPlaces, name);
    }

    // Every picture a skin application gives the three windows, in the order
    // it is painted. Consecutive bindings of one file share one reading of it.
    static constexpr std::array<SkinBinding, 32> Bindings{{
        {"pledit.bmp", "PlEditBitmap", SkinSlot::Picture, {}, {}},
        {"main.bmp", "MainPanel", SkinSlot::Picture, {}, {}},
        {"scrollbar1.bmp", "ScrollBar", SkinSlot::Background, {}, {}},
        {"scrollbar2.bmp", "ScrollBar", SkinSlot::Seek, {}, {}},
        {"scrollbar3.bmp", "ScrollBar", SkinSlot::SeekMove, {}, {}},
        {"top.bmp", "TopPanel", SkinSlot::Picture, {}, {}},
        {"posbar1.bmp", "PosBar", SkinSlot::Background, {}, {}},
        {"posbar2.bmp", "PosBar", SkinSlot::Seek, {}, {}},
        {"posbar3.bmp", "PosBar", SkinSlot::SeekMove, {}, {}},
        {"volume1.bmp", "VolumeBar", SkinSlot::Background, {}, {}},
        {"volume2.bmp", "VolumeBar", SkinSlot::Seek, {}, {}},
        {"volume3.bmp", "VolumeBar", SkinSlot::SeekMove, {}, {}},
        {EqOnOffButton.File, EqOnOffButton.Name, SkinSlot::Normal, EqOnOffButton.Normal, {}},
        {EqOnOffButton.File,
         EqOnOffButton.Name,
         SkinSlot::EnterButton,
         EqOnOffButton.EnterButton,
         {}},
        {EqOnOffButton.File,
         EqOnOffButton.Name,
         SkinSlot::CheckButton,
         EqOnOffButton.CheckButton,
         {}},
        {EqBackground.File, EqBackground.Name, SkinSlot::Canvas, EqBackground.Source, {}},
        {EqBand.File, EqBand.Name, SkinSlot::Background, EqBand.Background, {}},
        {EqBand.File, EqBand.Name, SkinSlot::Seek, EqBand.Seek, {}},
        {EqBand.File, EqBand.Name, SkinSlot::SeekMove, EqBand.SeekMove, {}},
        {PrevBtn.File, PrevBtn.Name, SkinSlot::Canvas, PrevBtn.Normal, {}},
        {PlayBtn.File, PlayBtn.Name, SkinSlot::Canvas, PlayBtn.Normal, {}},
        {PseBtn.File, PseBtn.Name, SkinSlot::Canvas, PseBtn.Normal, {}},
        {StopBtn.File, StopBtn.Name, SkinSlot::Canvas, StopBtn.Normal, {}},
        {NextBtn.File, NextBtn.Name, SkinSlot::Canvas, NextBtn.Normal, {}},
        {OpenBtn.File, OpenBtn.Name, SkinSlot::Canvas, OpenBtn.Normal, {}},
        {RepBtn.File, RepBtn.Name, SkinSlot::Flag, RepBtn.FlagOff, RepBtn.FlagOn},
        {RandBtn.File, RandBtn.Name, SkinSlot::Flag, RandBtn.FlagOff, RandBtn.FlagOn},
        {MinBtn.File, MinBtn.Name, SkinSlot::Canvas, MinBtn.Normal, {}},
        {CseBtn.File, CseBtn.Name, SkinSlot::Canvas, CseBtn.Normal, {}},
        {MaxBtn.File, MaxBtn.Name, SkinSlot::Canvas, MaxBtn.Normal, {}},
        {LeftTopButton.File, LeftTopButton.Name, SkinSlot::Canvas, LeftTopButton.Normal, {}},
        {"spectr.bmp", "SpectrumBackground", SkinSlot::Picture, {}, {}},
    }};

    // Every source rectangle above with the file it is cut from.
    static std::vector<CatalogueCut> AllCuts();
};

}  // namespace tavo::skins

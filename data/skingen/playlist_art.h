#pragma once
// The playlist window's bitmaps: the frame "pledit.bmp", the scroll bar, the
// row backgrounds "item.bmp" and "itemselect.bmp" and the row icons.

#include <QImage>

#include "palette.h"

namespace tavo::skingen {

class PlaylistArt {
  public:
    static QImage Frame(const Palette& p);
    static QImage ScrollTrack(const Palette& p);
    static QImage ScrollThumb(const Palette& p, bool held);
    static QImage PlayingRow(const Palette& p);
    static QImage SelectedRow(const Palette& p);
    // song.bmp on a black row, song1.bmp on the playing row, song2.bmp on the
    // selected row.
    static QImage SongIcon(const Palette& p);
    static QImage PlayingSongIcon(const Palette& p);
    static QImage SelectedSongIcon(const Palette& p);
};

}  // namespace tavo::skingen

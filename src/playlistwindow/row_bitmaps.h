#pragma once
// The five row bitmaps of a skin ("song.bmp", "song1.bmp", "song2.bmp",
// "item.bmp", "itemselect.bmp"), read from the skin folder when rows are
// painted and kept until the folder changes or Forget() is called, so that
// painting a row loads no file. A bitmap that cannot be read is an empty
// picture, and the row is drawn without it. The colours of skin.ini are
// read with them.

#include <QImage>
#include <QString>

#include "skins/playlist_colours.h"
#include "skins/skin_dir.h"

namespace tavo::playlist {

struct RowPictures {
    QImage Song;         // icon of a normal row
    QImage PlayingSong;  // icon of the playing row
    QImage SelectedSong;
    QImage Item;        // background of the playing row
    QImage ItemSelect;  // background of a selected row
    skins::PlaylistColours Colours;
};

class RowBitmaps {
  public:
    // The pictures of the folder `skinDir` names now; loaded when the folder
    // differs from the one last loaded.
    const RowPictures& For(const skins::SkinDir& skinDir);
    // The next For() reads the files again (a skin was applied).
    void Forget() { loaded_ = false; }

  private:
    RowPictures pictures_;
    QString folder_;
    bool loaded_ = false;
};

}  // namespace tavo::playlist

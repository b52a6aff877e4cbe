#pragma once
// The playlist window: a borderless, resizable window, first of the six the
// application creates. Its list and frame drawing come with the playlist
// window's own work; for now it is the bare window at its designed size with
// the frame bitmap and the scroll bar that a skin paints.

#include <QImage>
#include <QWidget>
#include <memory>

#include "controls/tavo_scroll_bar.h"

namespace tavo::playlist {

class TTavoPlayList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignedLeft = 737;
    static constexpr int DesignedTop = 235;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 442;

    explicit TTavoPlayList(QWidget* parent = nullptr);

    // The whole "pledit.bmp" of the current skin.
    QImage PlEditBitmap;
    // Redraws the frame from PlEditBitmap at the current size.
    void LayoutFrame();
    // The skinned scroll bar; its pictures come from the skin.
    std::unique_ptr<controls::TTavoScrollBar> ScrollBar;
};

}  // namespace tavo::playlist

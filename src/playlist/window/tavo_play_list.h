#pragma once
// The playlist window: a borderless, resizable window, first of the six the
// application creates. Its list, frame and scroll bar come with the playlist
// window's own work; for now it is the bare window at its designed size.

#include <QWidget>

namespace tavo::playlist {

class TTavoPlayList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignedLeft = 737;
    static constexpr int DesignedTop = 235;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 442;

    explicit TTavoPlayList(QWidget* parent = nullptr);
};

}  // namespace tavo::playlist

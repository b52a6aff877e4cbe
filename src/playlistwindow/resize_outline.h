#pragma once
// The outline shown while the playlist is resized: a thin frameless window of
// the outline's shape that takes no input, drawn in alternating dark and
// light pixels so it shows on any background. X11 without a compositor lets
// no program draw on the screen itself, so the outline is a window of its own.

#include <QRect>
#include <QWidget>

namespace tavo::playlist {

class ResizeOutline : public QWidget {
    Q_OBJECT
  public:
    ResizeOutline();

    // Shows the outline around `screenRect` (screen coordinates).
    void ShowAt(const QRect& screenRect);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tavo::playlist

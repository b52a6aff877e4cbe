#pragma once
// The playlist's scroll bar. The thumb is dragged without moving Position;
// the release takes the new Position and asks the list to scroll by lines:
// (difference + 1) lines in the direction of the drag, or none when the
// release lies against that direction. A press and release without movement
// keeps the direction of the previous drag (down at first).

#include "controls/line_scroll.h"
#include "controls/vertical_slider.h"

namespace tavo::controls {

class TTavoScrollBar : public TVerticalSlider {
    Q_OBJECT

  public:
    explicit TTavoScrollBar(QWidget* parent = nullptr);

    void setMax(qint64 value) override;

    qint64 PreviousPosition() const { return previousPosition_; }
    bool MovingUp() const { return movingUp_; }

  signals:
    // Handled at once by the list: connect it directly.
    void lineScroll(tavo::controls::LineScroll direction, int count);

  protected:
    void pressed(QPoint at) override;
    void moved(QPoint at) override;
    void clicked() override;
    void released() override;

  private:
    qint64 previousPosition_ = 0;
    bool movingUp_ = false;
};

}  // namespace tavo::controls

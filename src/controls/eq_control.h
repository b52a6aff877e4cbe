#pragma once
// A band slider of the equalizer. Position follows the drag; the release is
// reported through onMouseUp, raised before the release step, so a handler
// reads the Position the last movement left. Any pointer movement over the
// slider sets its hint to the decibel text of Position.

#include "controls/vertical_slider.h"

namespace tavo::controls {

class TEqControl : public TVerticalSlider {
    Q_OBJECT

  public:
    explicit TEqControl(QWidget* parent = nullptr);

    void setMax(qint64 value) override;

    // "-15 db::.<15 - position>.::+15db"
    static QString hintText(qint64 position);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void pressed(QPoint at) override;
    void moved(QPoint at) override;
    void clicked() override;
    void released() override;
};

}  // namespace tavo::controls

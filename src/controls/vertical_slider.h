#pragma once
// The common part of the two vertical sliders (band slider, playlist scroll
// bar): the track stretched over the control, thumbs at a fixed x, and
// PositionsPerPixel taken from the height when Max is written.

#include "controls/slider_control.h"

namespace tavo::controls {

class TVerticalSlider : public TSliderControl {
    Q_OBJECT

  public:
    long double PositionsPerPixel() const { return positionsPerPixel_; }

  protected:
    TVerticalSlider(int thumbX, QWidget* parent);

    // Stores a new Max and recomputes PositionsPerPixel from the height and
    // the Seek picture of this moment; false when Max already had the value.
    bool storeMax(qint64 value);
    // The thumb's top edge for the pointer's y, kept on the track.
    void placeThumb(int y);
    // Keeps the thumb's top edge on the track.
    void clampThumb();
    qint64 positionOfThumb() const;

    void paintEvent(QPaintEvent* event) override;
    void pictureWritten() override;

    long double positionsPerPixel_ = 0;

  private:
    int thumbX_;
};

}  // namespace tavo::controls

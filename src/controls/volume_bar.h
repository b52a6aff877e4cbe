#pragma once
// The volume slider. Positions are percent and equal thumb pixels. A release
// inside the control sets the master volume at once (the click); a release
// outside glides to the target one percent per tick of RampTimer. While held,
// the bar publishes VolumeDragging and VolumeText. Writing Position only moves
// the thumb.

#include <QTimer>

#include "audio/audio_library.h"
#include "controls/slider_control.h"
#include "controls/slider_state.h"

namespace tavo::controls {

class TVolumeBar : public TSliderControl {
    Q_OBJECT

  public:
    static constexpr int kRampIntervalMs = 33;

    TVolumeBar(audio::AudioLibrary& library, SliderState& state, QWidget* parent = nullptr);

    int RampTarget() const { return rampTarget_; }
    int RampLevel() const { return rampLevel_; }
    bool RampUp() const { return rampUp_; }
    const QTimer& RampTimer() const { return rampTimer_; }

    // Sets the master volume to `percent` (clamped to the bar) and moves the
    // thumb there, as a click would; a glide that runs stops.
    void ApplyVolume(int percent);

  signals:
    // The bar has set the master volume.
    void volumeSet();

  public slots:
    // One glide step: the next whole percent towards RampTarget, or the end
    // of the glide once the target has been applied.
    void rampTick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void pressed(QPoint at) override;
    void moved(QPoint at) override;
    void clicked() override;
    void released() override;

  private:
    void clampThumb();
    void SetRampVolume();

    audio::AudioLibrary& library_;
    SliderState& state_;
    int rampTarget_ = 0;
    int rampLevel_ = 0;
    bool rampUp_ = false;
    QTimer rampTimer_;
};

}  // namespace tavo::controls

#pragma once
// The seek bar. Positions are byte offsets in the current stream, 64-bit so
// that long files seek correctly. The held thumb follows the pointer without
// moving Position; the release seeks the current stream to the byte under
// the thumb. While held, the bar publishes SeekDragging and SeekTimeText.

#include <functional>

#include "audio/audio_library.h"
#include "controls/slider_control.h"
#include "controls/slider_state.h"

namespace tavo::controls {

class TPosBar : public TSliderControl {
    Q_OBJECT

  public:
    using StreamSource = std::function<audio::HSTREAM()>;

    TPosBar(audio::AudioLibrary& library, StreamSource currentStream, SliderState& state,
            QWidget* parent = nullptr);

    // The player's seek; without one the release moves the stream itself.
    using SeekCommand = std::function<void(qint64 bytes)>;
    void SetSeekCommand(SeekCommand seek) { seekCommand_ = std::move(seek); }

    qint64 BytesPerPixel() const { return bytesPerPixel_; }
    void setMax(qint64 value) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The position moves the resting thumb every BytesPerPixel bytes only:
    // the analyser's writes in between, dozens a second, paint nothing.
    bool positionShows() const override;
    void pressed(QPoint at) override;
    void moved(QPoint at) override;
    void released() override;
    void pictureWritten() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // BytesPerPixel = Max div the thumb's travel (width minus the Seek
    // picture), kept up whenever one of the three changes. With no travel at
    // all it becomes 0, which the next paint turns into 1, instead of
    // dividing by zero.
    void updateRatio();
    int restingThumbX() const;

    audio::AudioLibrary& library_;
    StreamSource currentStream_;
    SeekCommand seekCommand_;
    SliderState& state_;
    qint64 bytesPerPixel_ = 0;
    // What the last paint showed.
    int paintedThumbX_ = -1;
    bool paintedTracking_ = false;
};

}  // namespace tavo::controls

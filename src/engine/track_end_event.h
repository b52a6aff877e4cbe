#pragma once
// The end of a stream, carried from the audio library's thread to the
// user-interface thread as a posted event.

#include <QEvent>
#include <cstdint>

namespace tavo::engine {

// Message number of the track-end notice; the event type is derived from it.
constexpr int WM_TRACKEND = 0x0590;

class TrackEndEvent : public QEvent {
  public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + WM_TRACKEND);

    explicit TrackEndEvent(uint32_t channel) : QEvent(EventType), channel_(channel) {}

    // The stream that reached its end.
    uint32_t Channel() const { return channel_; }

  private:
    uint32_t channel_;
};

}  // namespace tavo::engine

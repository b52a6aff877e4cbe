#pragma once
// The two timers of the crossfade: FadeTimer lowers the old stream, OutTimer
// raises the new one. Both run on the user-interface thread.

#include <QTimer>

namespace tavo::engine {

class StreamPlayer;

class TFadeTimer : public QTimer {
    Q_OBJECT
  public:
    static constexpr int IntervalMs = 20;
    TFadeTimer(StreamPlayer& player, QObject* parent);
};

class TOutTimer : public QTimer {
    Q_OBJECT
  public:
    static constexpr int IntervalMs = 40;
    TOutTimer(StreamPlayer& player, QObject* parent);
};

}  // namespace tavo::engine

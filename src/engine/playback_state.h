#pragma once
// What plays now: the state, the current line and the current stream, and
// the two play flags. Windows and remote control read it and follow its
// signals; only the engine's commands (StreamPlayer, Transport) change it.

#include <QObject>
#include <cstdint>

#include "audio/audio_library.h"

namespace tavo::engine {

enum class PlayState { Stopped, Playing, Paused, Fading };

class PlaybackState : public QObject {
    Q_OBJECT
  public:
    explicit PlaybackState(QObject* parent = nullptr) : QObject(parent) {}

    PlayState State() const { return state_; }
    // Index into Tracks and the list; may equal Count() after the list ended.
    int32_t CurrentTrack() const { return currentTrack_; }
    // The stream that plays now, 0 for none.
    audio::HSTREAM CurrentStream() const { return currentStream_; }
    // The stream's holder, for readers that keep following it.
    const audio::HSTREAM& CurrentStreamRef() const { return currentStream_; }
    bool RandomPlayFlag() const { return randomPlayFlag_; }
    bool RepeatFlag() const { return repeatFlag_; }

  signals:
    // Any of the values above changed.
    void changed();
    // The current stream's position jumped (a seek).
    void seeked();

  private:
    friend class StreamPlayer;
    friend class Transport;
    friend struct PlaybackStateTesting;

    // The setters collect changes; Announce tells of them once, at the end
    // of a command, so that readers never see half of one.
    template <typename T>
    void Set(T& field, T value) {
        if (field == value)
            return;
        field = value;
        unannounced_ = true;
    }
    void Announce() {
        if (!unannounced_)
            return;
        unannounced_ = false;
        emit changed();
    }
    void SetState(PlayState state) { Set(state_, state); }
    void SetCurrentTrack(int32_t track) { Set(currentTrack_, track); }
    void SetCurrentStream(audio::HSTREAM stream) { Set(currentStream_, stream); }
    void SetRandomPlayFlag(bool on) { Set(randomPlayFlag_, on); }
    void SetRepeatFlag(bool on) { Set(repeatFlag_, on); }

    PlayState state_ = PlayState::Stopped;
    int32_t currentTrack_ = 0;
    audio::HSTREAM currentStream_ = 0;
    bool randomPlayFlag_ = false;
    bool repeatFlag_ = false;
    bool unannounced_ = false;
};

}  // namespace tavo::engine

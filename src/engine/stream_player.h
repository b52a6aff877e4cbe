#pragma once
// The stream player: at most one current stream and one older stream fading
// out. PlayFile is the one way to start a file.
//
// THREADS. Everything here runs on the user-interface thread except
// EndSyncProc, which the audio library calls on its own thread; it only posts a
// TrackEndEvent to the track-end target.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

#include "audio/audio_library.h"
#include "engine/fade_timers.h"
#include "engine/playback_state.h"

namespace tavo::engine {

using audio::DWORD;
using audio::HSTREAM;
using audio::HSYNC;

class StreamPlayer : public QObject {
    Q_OBJECT
  public:
    // Fade-out and fade-in steps in volume percent.
    static constexpr int32_t FadeStep = 2;
    static constexpr int32_t FadeInCeiling = 100;

    // `trackEndTarget` receives a TrackEndEvent whenever a started stream
    // reaches its end; it may be set later with SetTrackEndTarget.
    explicit StreamPlayer(audio::AudioLibrary& audio, QObject* trackEndTarget = nullptr,
                          QObject* parent = nullptr);
    // Stops and frees the streams still held, so that no end callback can
    // arrive for this player once it is gone.
    ~StreamPlayer() override;

    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    HSTREAM FadeStream = 0;     // the stream fading out, or the last one that did
    int32_t FadeLevel = 0;      // volume in percent applied to FadeStream
    int32_t OutLevel = 0;       // volume in percent applied to CurrentStream
    DWORD FloatStreamFlag = 0;  // creation flags of every stream; set by the equalizer

    TFadeTimer* FadeTimer = nullptr;  // 20 ms, enabled only while fading
    TOutTimer* OutTimer = nullptr;    // 40 ms, enabled only after a start

    // Creates both timers, disabled. The constructor calls it; later calls do
    // nothing.
    void CreateFadeTimers();

    // The playback state, read-only outside the engine.
    const PlaybackState& Playback() const { return state_; }
    // The stream that plays now, 0 for none.
    HSTREAM CurrentStream() const { return state_.CurrentStream(); }

    // Opens `fileName` as the new current stream, fades out or frees the
    // stream held before, starts playback and the fade-in. Returns true when
    // the new stream plays. A missing file changes nothing; an unopenable one
    // leaves no current stream.
    bool PlayFile(const QString& fileName);

    void FadeTimerTick();
    void OutTimerTick();
    // Plays the current stream on from where it was paused or stopped, and
    // with it a fade-in that was waiting; true when it plays.
    bool Resume();

    // Sync callback registered for the end of every started stream; `user` is
    // the StreamPlayer. Runs on the library's thread.
    static void EndSyncProc(HSYNC sync, DWORD channel, DWORD data, void* user);

    void SetTrackEndTarget(QObject* target) { trackEndTarget_.store(target); }
    QObject* TrackEndTarget() const { return trackEndTarget_.load(); }

    // Called after a stream from the general opener has started, with
    // CurrentStream, so that a running visualization follows it. Empty means
    // no visualization.
    std::function<void(HSTREAM)> RenderVisualization;

    audio::AudioLibrary& Audio() { return audio_; }

  private:
    // The stream lasts less than one tick of the fade-in.
    bool ShorterThanOneTick(HSTREAM stream);
    friend class Transport;
    PlaybackState& MutablePlayback() { return state_; }

    audio::AudioLibrary& audio_;
    PlaybackState state_;
    std::atomic<QObject*> trackEndTarget_;
};

}  // namespace tavo::engine

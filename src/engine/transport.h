#pragma once
// The transport commands and the automatic advance when a stream ends. They
// act on the stream player and on the track list; windows connect to the
// signals to repaint.

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "audio/audio_library.h"
#include "engine/stream_player.h"
#include "engine/track_end_event.h"
#include "playlist/track_list.h"

namespace tavo::engine {

class Transport : public QObject {
    Q_OBJECT
  public:
    // Returns a uniformly chosen integer in 0 ... lineCount - 1.
    using RandomLine = std::function<int(int lineCount)>;
    // A byte offset just past the start: Stop rewinds here, not to 0.
    static constexpr audio::QWORD StopPosition = 3;

    Transport(StreamPlayer& player, playlist::TrackList& list, QObject* parent = nullptr);

    const PlaybackState& Playback() const { return player_.Playback(); }
    // Index into Tracks and the list; may equal Count().
    int32_t CurrentTrack() const { return Playback().CurrentTrack(); }
    // Both loaded and saved with the settings.
    bool RandomPlayFlag() const { return Playback().RandomPlayFlag(); }
    bool RepeatFlag() const { return Playback().RepeatFlag(); }

    void Play();
    void Pause();
    void Stop();
    void Next();
    void Previous();
    // Plays line `index` and makes it the current line, as a double click on
    // the list does. A line without a playable file plays nothing but is
    // still the current line; an index outside the list does nothing.
    void PlayListLine(int index);
    // Replaces the list by `chosen` (a playlist file by its entries) and plays
    // the first; CurrentTrack is kept.
    // An empty list (a cancelled dialog) does nothing.
    void OpenFiles(const QStringList& chosen);
    // A file handed over by a second start: the list becomes this one file,
    // selected and current, and it plays. Anything but a file does nothing.
    void PlayHandedFile(const QString& fileName) { PlayHandedFiles({fileName}); }
    // Several files: the list becomes those of them that are files, in their
    // order (a playlist file gives its entries), and the first plays.
    void PlayHandedFiles(const QStringList& fileNames);
    // How OpenFiles and PlayHandedFiles add the lines of the list that
    // replaces the old one: by default each file is measured at once, here;
    // the player hands them to workers that measure them off this thread.
    // The adder shows the lines before it returns when nothing else is being
    // added.
    void SetLineAdder(std::function<void(const QStringList&)> adder) { adder_ = std::move(adder); }
    // Moves the current stream to `bytes` from its start.
    void Seek(audio::QWORD bytes);
    // The close's fade-out begins: the state reads Fading until the end.
    void BeginCloseFade();
    void ToggleRepeat();
    void ToggleRandom();
    // The flags as the settings hold them.
    void SetPlayFlags(bool randomPlay, bool repeat);
    // The track advance: moves to the next, a random or the first line, or
    // stops after the last.
    void WMTrackEnd();
    // Runs the advance for the end of the current stream only. A stream that
    // ends while it fades out, or an end that arrives after another start,
    // must not move the list on.
    void HandleTrackEnd(const TrackEndEvent& event);

    // Makes `line` the current line; the next Play that finds no stream
    // loaded starts it at
    // `seconds` rather than at its start, if that line is the one it plays;
    // any start forgets it. Set for the list kept from the last run.
    void ResumeAt(int line, double seconds);
    // Where the current line stands: seconds into the current stream, or
    // the resume position while nothing has been played yet.
    double CurrentPosition() const;

    // Replaces the clock-seeded generator of random play (for tests).
    void SetRandomLine(RandomLine randomLine);

    // Handles TrackEndEvent, so the transport itself can be the stream
    // player's track-end target.
    bool event(QEvent* e) override;

  signals:
    void playlistRepaintNeeded();
    void seekBarReset();  // the seek slider goes to position 0
    void repeatFlagChanged(bool on);
    void randomFlagChanged(bool on);

  private:
    PlaybackState& State() { return player_.MutablePlayback(); }
    // Plays line `index` when it names a line of the list and an entry of
    // Tracks; anything else plays nothing. False when nothing was started.
    bool PlayLine(int index);
    void AddLines(const QStringList& files);

    StreamPlayer& player_;
    playlist::TrackList& list_;
    RandomLine randomLine_;
    int resumeLine_ = -1;
    double resumeSeconds_ = 0;
    std::function<void(const QStringList&)> adder_;
};

}  // namespace tavo::engine

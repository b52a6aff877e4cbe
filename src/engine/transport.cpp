#include "engine/transport.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "playlist/expand_playlists.h"

namespace tavo::engine {

namespace {

// Random play seeds a new generator from the clock for every pick.
int ClockSeededRandomLine(int lineCount) {
    const auto seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<int> line(0, lineCount - 1);
    return line(generator);
}

}  // namespace

Transport::Transport(StreamPlayer& player, playlist::TrackList& list, QObject* parent)
    : QObject(parent), player_(player), list_(list), randomLine_(&ClockSeededRandomLine) {}

void Transport::SetRandomLine(RandomLine randomLine) {
    randomLine_ = randomLine ? std::move(randomLine) : RandomLine(&ClockSeededRandomLine);
}

bool Transport::PlayLine(int index) {
    resumeLine_ = -1;
    const int playable = std::min<int>(list_.Count(), int(list_.Tracks.size()));
    if (index < 0 || index >= playable)
        return false;
    return player_.PlayFile(list_.Tracks[size_t(index)].FileName, player_.CurrentStream);
}

void Transport::ResumeAt(int line, double seconds) {
    resumeLine_ = line;
    resumeSeconds_ = seconds;
}

double Transport::CurrentPosition() const {
    audio::AudioLibrary& audio = player_.Audio();
    if (player_.CurrentStream == 0)
        return resumeLine_ == CurrentTrack ? resumeSeconds_ : 0.0;
    const audio::QWORD bytes = audio.ChannelGetPosition(player_.CurrentStream, audio::POS_BYTE);
    const double seconds = audio.ChannelBytes2Seconds(player_.CurrentStream, bytes);
    return seconds > 0 ? seconds : 0.0;
}

void Transport::Play() {
    if (player_.CurrentStream != 0) {
        player_.Audio().ChannelPlay(player_.CurrentStream, false);
        return;
    }
    const int selected = list_.ItemIndex();
    if (selected < 0 || selected >= list_.Count())
        return;
    const bool resume = resumeLine_ == selected && resumeSeconds_ > 0;
    const double seconds = resumeSeconds_;
    if (PlayLine(selected) && resume) {
        audio::AudioLibrary& audio = player_.Audio();
        const HSTREAM stream = player_.CurrentStream;
        audio.ChannelSetPosition(stream, audio.ChannelSeconds2Bytes(stream, seconds),
                                 audio::POS_BYTE);
    }
    CurrentTrack = selected;
}

void Transport::Pause() {
    player_.Audio().ChannelStop(player_.CurrentStream);
}

void Transport::Stop() {
    audio::AudioLibrary& audio = player_.Audio();
    audio.ChannelStop(player_.CurrentStream);
    audio.ChannelSetPosition(player_.CurrentStream, StopPosition, audio::POS_BYTE);
    emit seekBarReset();
}

void Transport::Next() {
    const int lines = list_.Count();
    if (lines == 0)
        return;
    // From outside the list (after its end, or after Open shortened it) the
    // next line is the first.
    const bool inList = CurrentTrack >= 0 && CurrentTrack < lines;
    CurrentTrack = inList && CurrentTrack != lines - 1 ? CurrentTrack + 1 : 0;
    PlayLine(CurrentTrack);
    emit playlistRepaintNeeded();
}

void Transport::Previous() {
    const int lines = list_.Count();
    if (lines == 0)
        return;
    // From outside the list the previous line is the last, as after its end.
    const bool inList = CurrentTrack >= 0 && CurrentTrack < lines;
    CurrentTrack = inList && CurrentTrack != 0 ? CurrentTrack - 1 : lines - 1;
    PlayLine(CurrentTrack);
    emit playlistRepaintNeeded();
}

void Transport::OpenFiles(const QStringList& chosen) {
    if (chosen.isEmpty())
        return;
    const QStringList files = playlist::EntryPaths(playlist::ExpandPlaylists(chosen));
    list_.ClearLines();
    for (const QString& file : files)
        list_.AddTrack(file, list_.Count());
    if (!files.isEmpty())
        player_.PlayFile(files.front(), player_.CurrentStream);
}

void Transport::ToggleRepeat() {
    RepeatFlag = !RepeatFlag;
    emit repeatFlagChanged(RepeatFlag);
}

void Transport::ToggleRandom() {
    RandomPlayFlag = !RandomPlayFlag;
    emit randomFlagChanged(RandomPlayFlag);
}

void Transport::HandleTrackEnd(const TrackEndEvent& event) {
    if (event.Channel() != player_.CurrentStream)
        return;
    WMTrackEnd();
}

bool Transport::event(QEvent* e) {
    if (e->type() != TrackEndEvent::EventType)
        return QObject::event(e);
    HandleTrackEnd(static_cast<const TrackEndEvent&>(*e));
    return true;
}

void Transport::WMTrackEnd() {
    const int lines = list_.Count();
    if (lines == 0)
        return;
    ++CurrentTrack;
    if (RandomPlayFlag)
        CurrentTrack = randomLine_(lines);
    if (CurrentTrack <= lines - 1) {
        // A line whose file has vanished, or no longer opens, is passed over.
        while (!PlayLine(CurrentTrack) && !RandomPlayFlag && CurrentTrack < lines - 1)
            ++CurrentTrack;
    } else if (RepeatFlag) {
        CurrentTrack = 0;
        PlayLine(0);
    }
    emit playlistRepaintNeeded();
}

}  // namespace tavo::engine

#include "engine/transport.h"

#include <algorithm>
#include <chrono>
#include <random>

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

void Transport::PlayLine(int index) {
    const int playable = std::min<int>(list_.Count(), int(list_.Tracks.size()));
    if (index < 0 || index >= playable)
        return;
    player_.PlayFile(list_.Tracks[size_t(index)].FileName, player_.CurrentStream);
}

void Transport::Play() {
    if (player_.CurrentStream != 0) {
        player_.Resume();
        return;
    }
    const int selected = list_.ItemIndex();
    if (selected < 0 || selected >= list_.Count())
        return;
    PlayLine(selected);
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
    list_.ClearLines();
    for (const QString& file : chosen)
        list_.AddTrack(file, list_.Count());
    player_.PlayFile(chosen.front(), player_.CurrentStream);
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
        PlayLine(CurrentTrack);
    } else if (RepeatFlag) {
        CurrentTrack = 0;
        PlayLine(0);
    }
    emit playlistRepaintNeeded();
}

}  // namespace tavo::engine

#include "engine/stream_player.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

#include "engine/track_end_event.h"
#include "playlist/stream_opener.h"

namespace tavo::engine {

namespace {

using playlist::Opener;
using playlist::OpenerFor;
using playlist::OpenFor;

void Enable(QTimer* timer) {
    if (!timer->isActive())
        timer->start();
}

}  // namespace

StreamPlayer::StreamPlayer(audio::AudioLibrary& audio, QObject* trackEndTarget, QObject* parent)
    : QObject(parent), audio_(audio), trackEndTarget_(trackEndTarget) {
    CreateFadeTimers();
}

StreamPlayer::~StreamPlayer() {
    // The end sync of a live stream refers to this player.
    for (HSTREAM stream : {FadeStream, CurrentStream()}) {
        if (stream != 0) {
            audio_.ChannelStop(stream);
            audio_.StreamFree(stream);
        }
    }
}

void StreamPlayer::CreateFadeTimers() {
    if (FadeTimer == nullptr)
        FadeTimer = new TFadeTimer(*this, this);
    if (OutTimer == nullptr)
        OutTimer = new TOutTimer(*this, this);
}

bool StreamPlayer::PlayFile(const QString& fileName) {
    if (!QFileInfo(fileName).isFile())
        return false;
    const Opener opener = OpenerFor(fileName, OpenFor::Playing);
    const HSTREAM stream = state_.CurrentStream();

    if (stream != 0) {
        if (FadeStream != 0) {
            // A fade still running is cut short; on a stream freed long ago
            // the calls have no effect.
            FadeLevel = 0;
            audio_.ChannelStop(FadeStream);
            audio_.StreamFree(FadeStream);
            FadeTimer->stop();
        }
        FadeStream = stream;
        // A stream freed by a hand-off answers -1 to both, so it counts as
        // ended and the calls below have no effect on it.
        if (audio_.ChannelGetPosition(FadeStream, audio::POS_BYTE) ==
            audio_.ChannelGetLength(FadeStream, audio::POS_BYTE)) {
            audio_.ChannelStop(FadeStream);
            audio_.StreamFree(FadeStream);
        } else {
            // A paused or stopped old stream sounds again while it fades.
            audio_.ChannelPlay(FadeStream, false);
            float volume = 0.0f;
            audio_.ChannelGetAttribute(FadeStream, audio::ATTRIB_VOL, &volume);
            FadeLevel = int32_t(std::nearbyint(double(volume) * 100.0)) - FadeStep;
            Enable(FadeTimer);
        }
    }

    state_.SetCurrentStream(0);
    const HSTREAM created = playlist::CreateStream(audio_, opener, fileName, FloatStreamFlag);
    state_.SetCurrentStream(created);

    // A negative volume is refused: the fading stream keeps its level for
    // every opener. (Setting 0 here for .wma and .mp4 silenced the fade
    // until its next tick.)
    audio_.ChannelSetAttribute(FadeStream, audio::ATTRIB_VOL, -1.0f);

    OutLevel = 0;
    // A file over before the fade-in's first tick would be heard at its
    // starting level 0 only: it plays unfaded.
    if (created != 0 && ShorterThanOneTick(created)) {
        OutLevel = FadeInCeiling;
        OutTimer->stop();
    } else {
        Enable(OutTimer);
    }

    if (created == 0) {
        state_.SetState(PlayState::Stopped);
        state_.Announce();
        return false;
    }
    // Heard from its first frame at the fade-in's level, not at full volume
    // until the first tick.
    audio_.ChannelSetAttribute(created, audio::ATTRIB_VOL, float(OutLevel) / 100.0f);
    const bool ok = audio_.ChannelPlay(created, false);
    audio_.ChannelSetSync(created, audio::SYNC_END, 0, &StreamPlayer::EndSyncProc, this);
    state_.SetState(ok ? PlayState::Playing : PlayState::Stopped);
    state_.Announce();
    // A running visualization follows every new stream, whatever its opener.
    if (RenderVisualization)
        RenderVisualization(created);
    return ok;
}

void StreamPlayer::FadeTimerTick() {
    FadeLevel -= FadeStep;
    audio_.ChannelSetAttribute(FadeStream, audio::ATTRIB_VOL, float(FadeLevel) / 100.0f);
    if (FadeLevel <= 0) {
        FadeLevel = 0;
        audio_.ChannelStop(FadeStream);
        audio_.StreamFree(FadeStream);
        FadeTimer->stop();
    }
}

bool StreamPlayer::Resume() {
    const bool ok = audio_.ChannelPlay(CurrentStream(), false);
    if (OutLevel < FadeInCeiling)
        Enable(OutTimer);
    return ok;
}

bool StreamPlayer::ShorterThanOneTick(HSTREAM stream) {
    const double seconds =
        audio_.ChannelBytes2Seconds(stream, audio_.ChannelGetLength(stream, audio::POS_BYTE));
    return seconds >= 0 && seconds * 1000 < TOutTimer::IntervalMs;
}

void StreamPlayer::OutTimerTick() {
    // A paused or stopped stream's fade-in waits with it; Resume() goes on
    // from where it was.
    if (audio_.ChannelIsActive(CurrentStream()) != audio::ACTIVE_PLAYING) {
        OutTimer->stop();
        return;
    }
    OutLevel += FadeStep;
    audio_.ChannelSetAttribute(CurrentStream(), audio::ATTRIB_VOL, float(OutLevel) / 100.0f);
    if (OutLevel >= FadeInCeiling)
        OutTimer->stop();
}

void StreamPlayer::EndSyncProc(HSYNC, DWORD channel, DWORD, void* user) {
    auto* player = static_cast<StreamPlayer*>(user);
    if (player == nullptr)
        return;
    if (QObject* target = player->TrackEndTarget())
        QCoreApplication::postEvent(target, new TrackEndEvent(channel));
}

}  // namespace tavo::engine

#include "engine/stream_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "engine/track_end_event.h"

namespace tavo::engine {

namespace {

enum class Opener { General, Wma, Mp4 };

// The extension is the name's text from its last dot on. It compares without
// regard to ASCII letter case, so "SONG.WMA" goes to the WMA opener.
Opener ChooseOpener(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    if (ext.compare(QLatin1String(".wma"), Qt::CaseInsensitive) == 0)
        return Opener::Wma;
    if (ext.compare(QLatin1String(".mp4"), Qt::CaseInsensitive) == 0)
        return Opener::Mp4;
    return Opener::General;
}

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
    for (HSTREAM stream : {FadeStream, CurrentStream}) {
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

bool StreamPlayer::PlayFile(const QString& fileName, HSTREAM& stream) {
    if (!QFileInfo(fileName).isFile())
        return false;
    const Opener opener = ChooseOpener(fileName);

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

    stream = 0;
    const std::string path = QFile::encodeName(fileName).toStdString();
    switch (opener) {
        case Opener::Wma:
            stream = audio_.WMA_StreamCreateFile(false, path, 0, 0, FloatStreamFlag);
            break;
        case Opener::Mp4:
            stream = audio_.MP4_StreamCreateFile(false, path, 0, 0, FloatStreamFlag);
            break;
        case Opener::General:
            stream = audio_.StreamCreateFile(false, path, 0, 0, FloatStreamFlag);
            break;
    }

    // A negative volume is refused: the fading stream keeps its level for
    // every opener. (Setting 0 here for .wma and .mp4 silenced the fade
    // until its next tick.)
    audio_.ChannelSetAttribute(FadeStream, audio::ATTRIB_VOL, -1.0f);

    OutLevel = 0;
    Enable(OutTimer);

    if (stream == 0)
        return false;
    // Heard from its first frame at the fade-in's level, not at full volume
    // until the first tick.
    audio_.ChannelSetAttribute(stream, audio::ATTRIB_VOL, float(OutLevel) / 100.0f);
    const bool ok = audio_.ChannelPlay(stream, false);
    audio_.ChannelSetSync(stream, audio::SYNC_END, 0, &StreamPlayer::EndSyncProc, this);
    if (opener == Opener::General && RenderVisualization)
        RenderVisualization(CurrentStream);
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

void StreamPlayer::OutTimerTick() {
    OutLevel += FadeStep;
    audio_.ChannelSetAttribute(CurrentStream, audio::ATTRIB_VOL, float(OutLevel) / 100.0f);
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

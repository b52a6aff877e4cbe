#include "startup/mpris_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "equalizer/eq_form.h"
#include "mainwindow/tavo_form.h"
#include "playlistwindow/tavo_play_list.h"
#include "startup/mpris_adaptors.h"
#include "startup/tavo_application.h"

namespace tavo::startup {

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.tavo");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// About four times a second at the main window's 20 ms status clock.
constexpr int kTicksPerAnnouncement = 12;

}  // namespace

std::unique_ptr<MprisService> MprisService::Start(TavoApplication& app) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return nullptr;
    }
    std::unique_ptr<MprisService> service(new MprisService(app));
    new MprisRootAdaptor(service.get(), *service);
    new MprisPlayerAdaptor(service.get(), *service);
    if (!bus.registerObject(kObjectPath, service.get()) || !bus.registerService(kServiceName)) {
        bus.unregisterObject(kObjectPath);
        return nullptr;
    }
    // The comparison rides on the status clock: a clock of its own would wake
    // the player a few more times a second for nothing.
    connect(&app.MainWindow()->Timer1, &QTimer::timeout, service.get(), [raw = service.get()] {
        if (++raw->ticks_ % kTicksPerAnnouncement == 0)
            raw->AnnounceChanges();
    });
    return service;
}

MprisService::MprisService(TavoApplication& app) : app_(app) {}

MprisService::~MprisService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kServiceName);
    bus.unregisterObject(kObjectPath);
}

QString MprisService::PlaybackStatus() const {
    auto& audio = app_.Audio();
    const auto stream = app_.Player().CurrentStream;
    switch (audio.ChannelIsActive(stream)) {
        case audio::ACTIVE_PLAYING:
        case audio::ACTIVE_STALLED:
            return QStringLiteral("Playing");
        case audio::ACTIVE_PAUSED:
            return QStringLiteral("Paused");
        default:
            break;
    }
    // Pause and Stop both halt the stream; Stop also rewinds it to its
    // stop position, and a stream that ran to its end is stopped too.
    const audio::QWORD position = audio.ChannelGetPosition(stream, audio::POS_BYTE);
    const audio::QWORD length = audio.ChannelGetLength(stream, audio::POS_BYTE);
    const bool halfway = stream != 0 && position != audio::QWORD(-1) &&
                         position > engine::Transport::StopPosition && position < length;
    return halfway ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

QString MprisService::CurrentTrackId() const {
    return kObjectPath + QStringLiteral("/tavo/track/%1").arg(app_.Transport().CurrentTrack);
}

QVariantMap MprisService::Metadata() const {
    const int track = app_.Transport().CurrentTrack;
    auto& tracks = app_.Tracks();
    QVariantMap metadata;
    if (track < 0 || track >= tracks.Count() || app_.Player().CurrentStream == 0) {
        metadata.insert(QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath(
                            QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return metadata;
    }
    const playlist::TMusicInfo& info = tracks.Tracks[size_t(track)];
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(CurrentTrackId())));
    // Titles read "Artist - Title" when the tag has both.
    const qsizetype dash = info.Title.indexOf(QStringLiteral(" - "));
    if (dash > 0) {
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{info.Title.left(dash)});
        metadata.insert(QStringLiteral("xesam:title"), info.Title.mid(dash + 3));
    } else {
        metadata.insert(QStringLiteral("xesam:title"), info.Title);
    }
    metadata.insert(QStringLiteral("xesam:album"), QString());
    auto& audio = app_.Audio();
    const auto stream = app_.Player().CurrentStream;
    const double seconds =
        audio.ChannelBytes2Seconds(stream, audio.ChannelGetLength(stream, audio::POS_BYTE));
    if (seconds > 0) {
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(seconds * 1e6)));
    }
    metadata.insert(QStringLiteral("xesam:url"),
                    QUrl::fromLocalFile(QFileInfo(info.FileName).absoluteFilePath()).toString());
    return metadata;
}

qint64 MprisService::PositionMicroseconds() const {
    auto& audio = app_.Audio();
    const auto stream = app_.Player().CurrentStream;
    if (stream == 0) {
        return 0;
    }
    const double seconds =
        audio.ChannelBytes2Seconds(stream, audio.ChannelGetPosition(stream, audio::POS_BYTE));
    return seconds > 0 ? qint64(std::llround(seconds * 1e6)) : 0;
}

double MprisService::Volume() const {
    const float volume = app_.Audio().GetVolume();
    return volume < 0 ? 0.0 : double(volume);
}

bool MprisService::CanGoNext() const {
    return app_.Tracks().Count() > 0;
}

bool MprisService::CanPlay() const {
    return app_.Tracks().Count() > 0 || app_.Player().CurrentStream != 0;
}

bool MprisService::CanSeek() const {
    return app_.Player().CurrentStream != 0;
}

void MprisService::SetVolume(double volume) {
    app_.Audio().SetVolume(float(std::clamp(volume, 0.0, 1.0)));
    AnnounceChanges();
}

void MprisService::SeekTo(double seconds) {
    auto& audio = app_.Audio();
    const auto stream = app_.Player().CurrentStream;
    const double length =
        audio.ChannelBytes2Seconds(stream, audio.ChannelGetLength(stream, audio::POS_BYTE));
    if (stream == 0 || length <= 0) {
        return;
    }
    // Past the end is the next track, as the remote-control rules ask.
    if (seconds >= length) {
        app_.Transport().Next();
        AnnounceChanges();
        return;
    }
    audio.ChannelSetPosition(stream, audio.ChannelSeconds2Bytes(stream, std::max(0.0, seconds)),
                             audio::POS_BYTE);
    emit Seeked(PositionMicroseconds());
}

void MprisService::SeekBy(qint64 offsetMicroseconds) {
    SeekTo(double(PositionMicroseconds() + offsetMicroseconds) / 1e6);
}

void MprisService::SetPosition(const QString& trackId, qint64 positionMicroseconds) {
    if (trackId != CurrentTrackId() || positionMicroseconds < 0) {
        return;
    }
    SeekTo(double(positionMicroseconds) / 1e6);
}

void MprisService::OpenUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        return;
    }
    // Replaces the list and plays the file, as a second start does.
    if (auto* main = app_.MainWindow()) {
        main->OpenHandedFile(u' ' + url.toLocalFile());
    }
    AnnounceChanges();
}

void MprisService::Raise() {
    for (QWidget* window :
         {static_cast<QWidget*>(app_.PlayList()), static_cast<QWidget*>(app_.EqForm()),
          static_cast<QWidget*>(app_.MainWindow())}) {
        if (window != nullptr) {
            window->showNormal();
            window->raise();
        }
    }
    if (auto* main = app_.MainWindow()) {
        main->activateWindow();
    }
}

void MprisService::Quit() {
    // The close sequence: settings saved, the fade, the end.
    if (auto* main = app_.MainWindow()) {
        main->close();
    }
}

void MprisService::AnnounceChanges() {
    QVariantMap now;
    now.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    now.insert(QStringLiteral("Metadata"), Metadata());
    now.insert(QStringLiteral("Volume"), Volume());
    now.insert(QStringLiteral("CanGoNext"), CanGoNext());
    now.insert(QStringLiteral("CanGoPrevious"), CanGoNext());
    now.insert(QStringLiteral("CanPlay"), CanPlay());
    now.insert(QStringLiteral("CanPause"), CanPlay());
    now.insert(QStringLiteral("CanSeek"), CanSeek());
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (announced_.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    announced_ = now;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace tavo::startup

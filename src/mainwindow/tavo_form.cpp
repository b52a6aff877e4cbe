#include "mainwindow/tavo_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "engine/start_audio.h"
#include "engine/stream_player.h"
#include "engine/track_end_event.h"
#include "engine/transport.h"
#include "engine/user_messages.h"
#include "equalizer/eq_form.h"
#include "platform/ini_write_error.h"
#include "playlist/track_list.h"
#include "playlist/window/tavo_play_list.h"
#include "skins/app_dir.h"
#include "startup/settings_file.h"

namespace tavo::mainwindow {

TTavoForm::TTavoForm(Context context, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), context_(std::move(context)) {
    setObjectName(QStringLiteral("TTavoForm"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
    setFixedSize(DesignedWidth, DesignedHeight);

    audioStarted_ = engine::StartAudio(context_.audio, context_.messages);
    if (!audioStarted_) {
        return;
    }
    context_.player.SetTrackEndTarget(this);
    startup::LoadConfig(ConfigFileName(), {*this, context_.playList, context_.eqForm,
                                           context_.transport, context_.skinDir});
}

QString TTavoForm::ConfigFileName() const {
    return context_.appDir.Path() + QStringLiteral("config.ini");
}

void TTavoForm::OpenHandedFile(const QString& text) {
    const QString path = text.mid(1);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    audio::AudioLibrary& audio = context_.audio;
    engine::StreamPlayer& player = context_.player;
    if (audio.ChannelIsActive(player.CurrentStream) == audio::ACTIVE_PLAYING) {
        audio.ChannelStop(player.CurrentStream);
        audio.StreamFree(player.CurrentStream);
    }
    playlist::TrackList& tracks = context_.tracks;
    for (int index = 0; index < tracks.Count() && size_t(index) < tracks.Tracks.size(); ++index) {
        tracks.Tracks[size_t(index)].FileName.clear();
        tracks.Tracks[size_t(index)].Duration.clear();
    }
    tracks.ClearLines();
    context_.transport.CurrentTrack = 0;
    tracks.AddTrack(path, 0);
    player.PlayFile(tracks.Tracks.at(0).FileName, player.CurrentStream);
    tracks.SetItemIndex(0);
    emit context_.transport.playlistRepaintNeeded();
}

void TTavoForm::FormShow() {
    const QString& file = context_.firstArgument;
    if (file.isEmpty()) {
        return;
    }
    if (!context_.player.PlayFile(file, context_.player.CurrentStream)) {
        context_.messages.ShowError(QStringLiteral("Not Playing File"));
    }
    context_.tracks.AddTrack(file, context_.tracks.Count());
}

bool TTavoForm::event(QEvent* event) {
    if (event->type() == engine::TrackEndEvent::EventType) {
        context_.transport.HandleTrackEnd(static_cast<const engine::TrackEndEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void TTavoForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    try {
        startup::SaveConfig(ConfigFileName(), {*this, context_.playList, context_.eqForm,
                                               context_.transport, context_.skinDir});
    } catch (const platform::IniWriteError& error) {
        // The close stops here and the window stays open.
        context_.messages.ShowMessage(QString::fromUtf8(error.what()),
                                      QGuiApplication::applicationDisplayName(),
                                      engine::UserMessages::Icon::Error);
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

}  // namespace tavo::mainwindow

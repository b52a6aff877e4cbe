#include "mainwindow/tavo_form.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>

#include "engine/stream_player.h"
#include "engine/track_end_event.h"
#include "engine/transport.h"
#include "engine/user_messages.h"
#include "playlist/track_list.h"

namespace tavo::mainwindow {

TTavoForm::TTavoForm(Context context, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), context_(std::move(context)) {
    setObjectName(QStringLiteral("TTavoForm"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
    setFixedSize(DesignedWidth, DesignedHeight);

    audioStarted_ = context_.host.StartAudio();
    if (!audioStarted_) {
        return;
    }
    context_.player.SetTrackEndTarget(this);
    context_.host.LoadConfig(*this);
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
    tracks.ForgetLines();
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
    if (!context_.host.SaveConfig(*this)) {
        event->ignore();
        return;
    }
    event->accept();
    context_.host.Quit();
}

}  // namespace tavo::mainwindow

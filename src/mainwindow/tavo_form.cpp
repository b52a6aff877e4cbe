#include "mainwindow/tavo_form.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>

#include "engine/stream_player.h"
#include "engine/track_end_event.h"
#include "engine/transport.h"
#include "engine/user_messages.h"
#include "equalizer/eq_form.h"
#include "mainwindow/skin_drop.h"
#include "mainwindow/skin_menu_item.h"
#include "playlist/expand_playlists.h"
#include "playlist/track_list.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_dir.h"
#include "skins/skin_painter.h"

namespace tavo::mainwindow {

TTavoForm::TTavoForm(Context context, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), MainMenu(this), context_(std::move(context)) {
    setObjectName(QStringLiteral("TTavoForm"));
    setWindowTitle(QString::fromUtf8(Caption));
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
    setFixedSize(DesignedWidth, DesignedHeight);
    CreateMainMenu();

    audioStarted_ = context_.host.StartAudio();
    if (!audioStarted_) {
        return;
    }
    context_.player.SetTrackEndTarget(this);
    BuildSkinMenu();
    // The analysers, and AnalyzerTimer running from here on; its ticks draw
    // once the surfaces exist.
    Analyzer = std::make_unique<visualization::Analyzers>(
        context_.audio, [&player = context_.player] { return player.CurrentStream(); });
    context_.host.LoadConfig(*this);
    SnapPlacesFromSettings();

    context_.playList.SetCommands(this);

    CreateControls();
    {
        skins::SkinPainter painter;
        AddSkinTargets(painter);
        painter.PaintFrom(context_.skinDir);
    }
    Analyzer->SetSurfaces(*AnalyzerBox, *LevelsBox, *PosBar);
    AcceptSkinDrops();
    // The empty first element of Tracks comes with the track list itself.
    ApplySkin(context_.skinDir.Path());

    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(StatusIntervalMs);
    connect(&Timer1, &QTimer::timeout, this, &TTavoForm::StatusTick);
    Timer1.start();
    TitleWatch.setInterval(500);
    connect(&TitleWatch, &QTimer::timeout, this, [this] {
        if (!Status->KeepTitleOnServer())
            TakeTitleBack();
    });
    Analyzer->KeepStepWith(Timer1);
    // The window opens with the status already drawn.
    Timer1Timer();
    // Nothing ticks while nobody can see the window, before its first
    // showing included; the first frame seen again is drawn at once.
    auto seenNow = [this](bool seen) {
        if (seen) {
            Timer1.start();
            Status->Refresh();
            Timer1Timer();
        } else {
            TakeTitleBack();
            Timer1.stop();
        }
        Analyzer->SetSeen(seen);
    };
    connect(&Exposure, &controls::WindowExposure::seenChanged, this, seenNow);
    if (!Exposure.Seen())
        seenNow(false);
    FollowPlayback();
}

void TTavoForm::FollowPlayback() {
    // Only a playing stream moves the analysers, the time and the load;
    // paused or stopped, the title scrolls alone.
    const engine::PlaybackState& playback = context_.player.Playback();
    auto follow = [this, &playback] {
        const bool playing = playback.State() == engine::PlayState::Playing ||
                             playback.State() == engine::PlayState::Fading;
        Status->SetLive(playing);
        StatusChanged();
        Analyzer->SetPlaying(playing);
    };
    connect(&playback, &engine::PlaybackState::changed, this, follow);
    connect(&playback, &engine::PlaybackState::seeked, this, &TTavoForm::StatusChanged);
    connect(&context_.transport, &engine::Transport::seekBarReset, this, &TTavoForm::StatusChanged);
    follow();
}

TTavoForm::~TTavoForm() {
    // The playlist outlives this window; its keys must not reach it after.
    context_.playList.SetCommands(nullptr);
}

void TTavoForm::Timer1Timer() {
    TakeTitleBack();
    Status->Tick();
}

void TTavoForm::StatusTick() {
    Timer1Timer();
    constexpr int kQuietTicks = 25;
    // A server that would not take the title is asked again ten seconds on.
    constexpr int kRetryTicks = 500;
    if (!Status->OnlyTitleMoves()) {
        quietTicks_ = std::min(quietTicks_, 0);
        return;
    }
    if (++quietTicks_ < kQuietTicks)
        return;
    if (!Status->HandTitleToServer(StatusIntervalMs)) {
        quietTicks_ = kQuietTicks - kRetryTicks;
        return;
    }
    Timer1.stop();
    TitleWatch.start();
    qApp->installEventFilter(this);
}

void TTavoForm::TakeTitleBack() {
    if (!Status->TitleOnServer())
        return;
    Status->TakeTitleBack();
    TitleWatch.stop();
    qApp->removeEventFilter(this);
    quietTicks_ = 0;
    if (Exposure.Seen())
        Timer1.start();
}

void TTavoForm::StatusChanged() {
    Status->Refresh();
    TakeTitleBack();
}

bool TTavoForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::Drop:
            TakeTitleBack();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TTavoForm::OpenHandedFile(const QString& text) {
    context_.transport.PlayHandedFiles(text.mid(1).split(QChar(u'\0')));
}

void TTavoForm::CutShortForSessionEnd() {
    endingAtOnce_ = true;
    closing_ = true;
}

void TTavoForm::FormShow() {
    const QStringList& files = context_.startFiles;
    if (files.size() > 1) {
        context_.transport.OpenFiles(files);
        return;
    }
    const QString file = files.isEmpty() ? QString() : files.front();
    if (file.isEmpty()) {
        return;
    }
    // The lines are measured off this thread, as dropped files are.
    playlist::DropQueue& adder = context_.playList.Drops();
    if (platform::IsPlaylistFile(file)) {
        const QStringList entries = playlist::EntryPaths(playlist::ExpandPlaylists({file}));
        adder.AddEntries(entries);
        context_.playList.ScrollBar->setMax(context_.tracks.Count() - 1);
        // The first entry that plays does; entries that do not go once measured.
        bool playing = entries.isEmpty();
        for (const QString& entry : entries) {
            if ((playing = context_.player.PlayFile(entry)))
                break;
        }
        if (!playing)
            context_.messages.ShowError(QStringLiteral("Not Playing File"));
        return;
    }
    if (!context_.player.PlayFile(file)) {
        context_.messages.ShowError(QStringLiteral("Not Playing File"));
    }
    adder.AddEntries({file});
}

bool TTavoForm::event(QEvent* event) {
    // The type check makes the cast below valid. Other events must reach QWidget::event, which
    // dispatches the show, close and key handlers.
    if (event->type() == engine::TrackEndEvent::EventType) {
        context_.transport.HandleTrackEnd(static_cast<const engine::TrackEndEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void TTavoForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window; they must not start the command-line file again.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        FormShow();
    }
}

void TTavoForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        // Asked again while the close runs or after it: nothing more to do.
        event->accept();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    context_.host.Quit();
}

bool TTavoForm::FormClose() {
    if (!context_.host.SaveConfig(*this))
        return false;  // the close stops and the window stays open
    closing_ = true;
    context_.host.ReleaseInstance();
    FadeOut();
    context_.host.UnloadAddons();
    return true;
}

}  // namespace tavo::mainwindow

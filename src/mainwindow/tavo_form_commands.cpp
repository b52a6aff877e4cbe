// Commands of the main window: the button and time-display clicks, the keys,
// the popup menu, adding files and the close with its fade.

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWindowStateChangeEvent>
#include <cmath>
#include <utility>

#include "audio/audio_library.h"
#include "engine/open_dialog.h"
#include "engine/stream_player.h"
#include "engine/transport.h"
#include "engine/user_messages.h"
#include "equalizer/eq_form.h"
#include "mainwindow/tavo_form.h"
#include "platform/playlist_file.h"
#include "playlist/expand_playlists.h"
#include "playlist/track_list.h"
#include "playlistwindow/tavo_play_list.h"

namespace tavo::mainwindow {

using controls::TTavoButton;

// Items appear in the order they are added. N2 stays empty here: BuildSkinMenu adds the skin items
// to it, so this has to run first.
void TTavoForm::CreateMainMenu() {
    N18 = MainMenu.addAction(QStringLiteral("О программе"));
    connect(N18, &QAction::triggered, this, [this] { context_.host.ShowAboutWindow(); });
    MainMenu.addSeparator();
    N20 = MainMenu.addAction(QStringLiteral("Добавить файлы"));
    connect(N20, &QAction::triggered, this, &TTavoForm::N20Click);
    SaveListItem = MainMenu.addAction(QStringLiteral("Сохранить список..."));
    connect(SaveListItem, &QAction::triggered, this, &TTavoForm::SaveListClick);
    MainMenu.addSeparator();
    N2 = MainMenu.addMenu(QStringLiteral("Обложки"));
    Winamp1 = MainMenu.addAction(QStringLiteral("Плагины Winamp"));
    connect(Winamp1, &QAction::triggered, this,
            [this] { context_.host.ShowVisualizationWindow(); });
    N22 = MainMenu.addAction(QStringLiteral("Плагины"));
    connect(N22, &QAction::triggered, this, [this] { context_.host.ShowAddonWindow(); });
    MainMenu.addSeparator();
    N24 = MainMenu.addAction(QStringLiteral("Выход"));
    // Goes through the window's close event, as CseBtn does, and not the immediate end that Esc
    // asks for.
    connect(N24, &QAction::triggered, this, &QWidget::close);
}

void TTavoForm::ShowMainMenu() {
    // Blocks in an event loop of its own until the menu closes. The click comes before the release
    // event, so LeftTopButton keeps its pressed picture while the menu is open.
    MainMenu.exec(QCursor::pos());
}

// The object names set in CreateButtons are the keys here: a button renamed there without a change
// here loses its command.
void TTavoForm::ButtonCommand(QObject* sender) {
    engine::Transport& transport = context_.transport;
    if (TTavoButton::isTavoButton(sender)) {
        const QString name = sender->objectName();
        if (name == QLatin1String("LeftTopButton"))
            ShowMainMenu();
        else if (name == QLatin1String("RepBtn"))
            transport.ToggleRepeat();
        else if (name == QLatin1String("RandBtn"))
            transport.ToggleRandom();
        else if (name == QLatin1String("MinBtn"))
            MinimizeAll();
        else if (name == QLatin1String("CseBtn"))
            close();
        else if (name == QLatin1String("StopBtn"))
            transport.Stop();
        else if (name == QLatin1String("PlayBtn"))
            transport.Play();
        else if (name == QLatin1String("PseBtn"))
            transport.Pause();
        else if (name == QLatin1String("NextBtn"))
            transport.Next();
        else if (name == QLatin1String("PrevBtn"))
            transport.Previous();
        else if (name == QLatin1String("OpenBtn"))
            transport.OpenFiles(engine::RunOpenDialog(this));
        // "MaxBtn" does nothing.
        return;
    }
    // The class must match exactly, so a class derived from TTavoPanel would not pass. Only the
    // flag flips here; nothing is painted.
    if (sender && sender->metaObject() == &controls::TTavoPanel::staticMetaObject &&
        sender->objectName() == QLatin1String("TimePanel"))
        Status->ShowTimeLeft = !Status->ShowTimeLeft;
}

// Modifiers are dropped, and the base handler is not called, so the event stays accepted even for
// a key without a command.
void TTavoForm::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
}

void TTavoForm::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_Escape:
            // Also cuts short a close fade that is running.
            endingAtOnce_ = true;
            // The fade's processEvents call can deliver this key, so the flag is set before the
            // host is told and the FadeOut loop below on the stack ends at its next test.
            context_.host.EndAtOnce();
            break;
        case Qt::Key_MediaNext:
            NextTrack();
            break;
        case Qt::Key_MediaPrevious:
            PreviousTrack();
            break;
        case Qt::Key_VolumeUp:
            VolumeStep(+1);
            break;
        case Qt::Key_VolumeDown:
            VolumeStep(-1);
            break;
        default:
            break;
    }
}

// Sends NextBtn itself as the sender, so a media key takes the same path as a click and depends on
// the button's name in the same way.
void TTavoForm::NextTrack() {
    ButtonCommand(NextBtn.get());
}

void TTavoForm::PreviousTrack() {
    ButtonCommand(PrevBtn.get());
}

// The step counts from the knob, not from the audio volume: a knob at 40 and a delta of -1 ask for
// 39.
void TTavoForm::VolumeStep(int delta) {
    // Only the knob moves; the output volume stays.
    VolumeBar->setPosition(VolumeBar->Position() + delta);
}

void TTavoForm::N20Click() {
    AddFiles(engine::RunOpenDialog(this));
}

void TTavoForm::SaveListClick() {
    const QString fileName = engine::RunSaveListDialog(this);
    // An empty name means there is nowhere to write, so nothing is saved and no message appears.
    if (!fileName.isEmpty())
        SaveList(fileName);
}

// The message box is shown before false is returned, so a caller need not report the failure
// again.
bool TTavoForm::SaveList(const QString& fileName) {
    if (platform::WriteM3u8(fileName, context_.tracks.Entries()))
        return true;
    context_.messages.ShowMessage(QStringLiteral("Не удалось сохранить список в %1").arg(fileName),
                                  QGuiApplication::applicationDisplayName(),
                                  engine::UserMessages::Icon::Error);
    return false;
}

// Playlists among the files are expanded into their entries first, so the list receives tracks and
// not the playlist files. An empty selection leaves both list and scroll bar alone.
void TTavoForm::AddFiles(const QStringList& files) {
    if (files.isEmpty())
        return;
    // Measured off this thread, as dropped files are.
    context_.playList.Drops().AddEntries(playlist::EntryPaths(playlist::ExpandPlaylists(files)));
    // Positions count from zero, so the largest is the index of the last row: 12 tracks give 11.
    context_.playList.ScrollBar->setMax(context_.tracks.Count() - 1);
}

void TTavoForm::MinimizeAll() {
    // Every shown window of the player goes: the playlist, the equalizer, the
    // About, add-on and visualization windows, and any window a plug-in opened.
    minimizedWithMe_.clear();
    // Read before anything is minimised; a main window that is hidden stays hidden while the
    // others still go.
    const bool shown = isVisible();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // A window that is already minimised is not recorded, so it does not come back with this
        // one. The type test keeps out menus, tooltips and other popups.
        if (window == this || !window->isVisible() || window->isMinimized() ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        // Held through QPointer, since a window may be destroyed while it is minimised. The list
        // is complete before the first window changes state.
        minimizedWithMe_.emplace_back(window);
    }
    if (shown)
        showMinimized();
    for (QWidget* window : minimizedWithMe_)
        window->showMinimized();
}

void TTavoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto& change = static_cast<const QWindowStateChangeEvent&>(*event);
    // Goes on only when the window leaves the minimised state; minimising it or any other state
    // change stops here.
    if (!(change.oldState() & Qt::WindowMinimized) || isMinimized())
        return;
    // The exchange empties the member before any window is shown, so each recorded window is
    // brought back at most once.
    for (const QPointer<QWidget>& window : std::exchange(minimizedWithMe_, {})) {
        // Skips a window that was destroyed or that the user has already restored.
        if (window && window->isMinimized())
            window->showNormal();
    }
}

void TTavoForm::FadeOut() {
    audio::AudioLibrary& audio = context_.audio;
    // Rounded, not truncated: a float volume of 0.29 times 100 is slightly below 29 and would
    // otherwise start at 28.
    int level = int(std::lrint(double(audio.GetVolume()) * 100));
    // Told before the loop, because processEvents can let further commands in while the sound
    // fades.
    context_.transport.BeginCloseFade();
    // The windows keep updating while the sound fades.
    do {
        // Sleeps on the window's own thread, so the fade takes at least 10 ms a step: from 40
        // percent, 40 steps and 400 ms or more.
        QThread::msleep(CloseFadeStepMs);
        --level;
        // The stream is asked for at every step, so the fade follows a change of stream. The level
        // is already lowered: a start at 40 first sets 0.39.
        audio.ChannelSetAttribute(context_.player.CurrentStream(), audio::ATTRIB_VOL,
                                  float(level) / 100.0f);
        // Repaints the windows and also lets Esc in, which sets the flag tested below.
        QCoreApplication::processEvents();
    } while (level > 0 && !endingAtOnce_);
}

}  // namespace tavo::mainwindow

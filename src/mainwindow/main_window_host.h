#pragma once
// What the main window asks of the application that owns it: the work that
// belongs to the whole player, done at the points of the window's own
// construction and close where it must happen.

class QWidget;

namespace tavo::mainwindow {

class MainWindowHost {
  public:
    virtual ~MainWindowHost() = default;

    // Construction, before any control exists: brings up the audio device.
    // False when it could not be started (the reasons have been shown): the
    // player must end at once.
    virtual bool StartAudio() = 0;
    // Construction, before the controls: the window places, the playlist's
    // size and the play flags from the settings file.
    virtual void LoadConfig(QWidget& mainWindow) = 0;
    // The close's first step. False when the settings could not be written
    // (the reason has been shown): the close stops and the window stays open.
    virtual bool SaveConfig(QWidget& mainWindow) = 0;
    // The close has begun (the settings are saved): the player takes no more
    // hand-offs, so that a start from now on becomes the player itself.
    virtual void ReleaseInstance() = 0;
    // The close's last step: ends the player.
    virtual void Quit() = 0;
    // Esc: ends the player at once, without closing any window, so nothing
    // is saved, faded or unloaded.
    virtual void EndAtOnce() = 0;

    // The menu's windows, shown without being made modal; one already shown
    // comes forward.
    virtual void ShowAboutWindow() = 0;          // "О программе"
    virtual void ShowVisualizationWindow() = 0;  // "Плагины Winamp"
    virtual void ShowAddonWindow() = 0;          // "Плагины"
    // The close, after the fade: the add-ons are unloaded before the end.
    virtual void UnloadAddons() = 0;
};

}  // namespace tavo::mainwindow

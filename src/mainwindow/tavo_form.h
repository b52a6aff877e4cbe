#pragma once
// The main window, class name "TTavoForm": a borderless 275 x 116 window, the
// fourth the application creates. Its construction has the application start
// the audio device and read the settings; it receives the hand-off of a
// second start and the end-of-stream event; closing it has the application
// save the settings and end the player.
// The skinned controls come with the main window's own work.

#include <QString>
#include <QWidget>

#include "mainwindow/main_window_host.h"

namespace tavo::audio {
class AudioLibrary;
}
namespace tavo::engine {
class StreamPlayer;
class Transport;
class UserMessages;
}  // namespace tavo::engine
namespace tavo::playlist {
class TrackList;
class TTavoPlayList;
}  // namespace tavo::playlist
namespace tavo::equalizer {
class TEqForm;
}
namespace tavo::skins {
class SkinDir;
}

namespace tavo::mainwindow {

class TTavoForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignedLeft = 734;
    static constexpr int DesignedTop = 119;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 116;

    // What the main window works with; all of it outlives the window.
    struct Context {
        MainWindowHost& host;
        audio::AudioLibrary& audio;
        engine::UserMessages& messages;
        engine::StreamPlayer& player;
        engine::Transport& transport;
        playlist::TrackList& tracks;
        skins::SkinDir& skinDir;
        playlist::TTavoPlayList& playList;
        equalizer::TEqForm& eqForm;
        QString firstArgument;  // the first command-line argument, empty without
    };

    explicit TTavoForm(Context context, QWidget* parent = nullptr);

    // False when the audio device could not be started: the player must end
    // at once (the reasons have been shown) and the window is not usable.
    bool AudioStarted() const { return audioStarted_; }

    // Acts on one hand-off text of a second start: " <path>".
    void OpenHandedFile(const QString& text);
    // The first showing: plays and lists the command-line file.
    void FormShow();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    Context context_;
    bool audioStarted_ = false;
    bool shown_ = false;
};

}  // namespace tavo::mainwindow

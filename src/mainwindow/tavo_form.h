#pragma once
// The main window, class name "TTavoForm": a borderless 275 x 116 window, the
// fourth the application creates. Its construction starts the audio device
// and reads the settings; it receives the hand-off of a second start and the
// end-of-stream event; closing it saves the settings and ends the player.
// The skinned controls come with the main window's own work.

#include <QString>
#include <QWidget>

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
class AppDir;
class SkinDir;
}  // namespace tavo::skins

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
        audio::AudioLibrary& audio;
        engine::UserMessages& messages;
        engine::StreamPlayer& player;
        engine::Transport& transport;
        playlist::TrackList& tracks;
        const skins::AppDir& appDir;
        skins::SkinDir& skinDir;
        playlist::TTavoPlayList& playList;
        equalizer::TEqForm& eqForm;
        QString firstArgument;  // the first command-line argument, empty without
    };

    explicit TTavoForm(Context context, QWidget* parent = nullptr);

    // False when the audio device could not be started: the player must end
    // at once (the reasons have been shown) and the window is not usable.
    bool AudioStarted() const { return audioStarted_; }
    QString ConfigFileName() const;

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

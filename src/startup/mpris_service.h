#pragma once
// Remote control over the session bus: org.mpris.MediaPlayer2.tavo with the
// root and Player interfaces, so that desktop media keys, panels and
// playerctl drive the player. Every call goes through the same transport
// commands as the buttons; each change of the playback state is announced
// with PropertiesChanged, each seek with Seeked.

#include <QObject>
#include <QVariantMap>
#include <memory>

namespace tavo::startup {

class TavoApplication;

class MprisService : public QObject {
    Q_OBJECT
  public:
    // Registers on the session bus; null without a bus or when the name is
    // taken (the player then runs without remote control, silently).
    static std::unique_ptr<MprisService> Start(TavoApplication& app);
    ~MprisService() override;

    TavoApplication& App() { return app_; }

    // The values the Player interface reports now.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qint64 PositionMicroseconds() const;
    double Volume() const;
    bool CanGoNext() const;
    bool CanPlay() const;
    bool CanSeek() const;

    void SetVolume(double volume);
    void SeekBy(qint64 offsetMicroseconds);
    void SetPosition(const QString& trackId, qint64 positionMicroseconds);
    void OpenUri(const QString& uri);
    void Raise();
    void Quit();

    // Compares the state with what was last announced and announces changes.
    void AnnounceChanges();

  signals:
    void Seeked(qint64 positionMicroseconds);

  private:
    explicit MprisService(TavoApplication& app);
    QString CurrentTrackId() const;
    void SeekTo(double seconds);

    TavoApplication& app_;
    QVariantMap announced_;
};

}  // namespace tavo::startup

#pragma once
// Remote control over the session bus: org.mpris.MediaPlayer2.tavo with the
// root and Player interfaces, so that desktop media keys, panels and
// playerctl drive the player. Every call goes through the same commands as
// the buttons and sliders. Nothing is polled: each change of the playback
// state, the list, the volume or the play flags is announced with
// PropertiesChanged as it happens, each seek with Seeked.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <memory>

namespace tavo::playlist {
struct TMusicInfo;
}

namespace tavo::startup {

class TavoApplication;

class MprisService : public QObject {
    Q_OBJECT
  public:
    // Registers on the session bus; null without a bus or when the name is
    // taken (the player then runs without remote control, silently).
    // `coverCache` is the folder for pictures taken from the files' tags.
    static std::unique_ptr<MprisService> Start(TavoApplication& app, const QString& coverCache);
    ~MprisService() override;

    TavoApplication& App() { return app_; }

    // The values the Player interface reports now.
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qint64 PositionMicroseconds() const;
    double Volume() const;
    bool Shuffle() const;
    QString LoopStatus() const;
    bool CanGoNext() const;
    bool CanPlay() const;
    bool CanSeek() const;

    void SetVolume(double volume);
    void SetShuffle(bool on);
    // "Playlist" switches repeat on, "None" off; "Track" is refused.
    void SetLoopStatus(const QString& status);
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
    MprisService(TavoApplication& app, QString coverCache);
    // The current line's record, null when the current line is outside the
    // list.
    const playlist::TMusicInfo* CurrentLine() const;
    QString TrackId(const playlist::TMusicInfo& line) const;
    // The current stream's length in seconds, 0 when unknown.
    double StreamSeconds() const;
    QString ArtUrl(const playlist::TMusicInfo& line) const;
    void SeekTo(double seconds);

    TavoApplication& app_;
    QString coverCache_;
    QVariantMap announced_;
    // The picture of the line last asked for, found once per line.
    mutable uint64_t artSerial_ = 0;
    mutable QString artUrl_;
};

}  // namespace tavo::startup

#pragma once
// The real player in a real X server (Xvfb, no window manager), driven only
// from outside as a user would: X input events through xdotool, second
// starts, the screen read back as screenshots, and what it plays recorded by
// the SDL disk audio driver.
//
// Every wait is for a condition, with a generous limit that only guards
// against a hang. Each step's screenshot is kept in the build tree.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "player_process.h"

namespace tavo::testing {

struct WindowPlace {
    QRect geometry;
    QString name;
};

class UserSession {
  public:
    // A player folder with its own config.ini, and the X display of the tests.
    explicit UserSession(const QByteArray& config);
    ~UserSession();

    bool HasDisplay() const { return !display_.isEmpty(); }
    const PlayerFolder& Folder() const { return folder_; }

    // Starts the player; true once its windows are mapped and painted.
    bool Start(const QStringList& arguments);
    bool IsRunning();
    bool WaitForExit(int limitMs = kGuardMs);
    // A second start with `arguments`; its exit status.
    int SecondStart(const QStringList& arguments);

    // The player's visible top-level windows, by xdotool.
    std::vector<WindowPlace> Windows() const;
    // "x,y wxh" of every window, for failure messages.
    std::string Describe() const;
    // The visible window whose top left corner is `corner`, if any.
    std::optional<QRect> WindowAt(QPoint corner) const;

    // X input.
    void Click(QPoint screen) const;
    void Drag(QPoint from, QPoint to) const;
    void Key(const QString& keys) const;
    void Type(const QString& text) const;

    // The screen now, saved as <build>/e2e-shots/<name>.png.
    QImage Shot(const QString& name) const;
    QString ShotPath(const QString& name) const;

    // The left channel recorded so far, and its length in seconds.
    std::vector<float> Recorded() const;
    double RecordedSeconds() const;

  private:
    QString Xdotool(const QStringList& arguments) const;

    PlayerFolder folder_;
    QString display_;
    QProcess player_;
};

// A 100 ms window's amplitude of `freq`, every 100 ms from `fromSecond`.
std::vector<double> Envelope(const std::vector<float>& samples, double freq, double fromSecond);
// The first second from `fromSecond` on at which `freq` reaches `minimum`; -1 if never.
double FirstReaching(const std::vector<float>& samples, double freq, double minimum,
                     double fromSecond = 0);

// True when `shot` shows `picture` unchanged with its top left corner at
// `place` (every pixel equal).
bool ShowsPicture(const QImage& shot, const QImage& picture, QPoint place);

}  // namespace tavo::testing

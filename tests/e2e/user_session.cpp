/*
 * Runs the player on an X server, steers it with xdotool as a user would, and reads back what it
 * shows and plays. The display named in the environment is handed to each child process, so the
 * test's own DISPLAY stays as it was. Window places, clicks and pictures all use screen pixels.
 * Nothing is cached: each question about windows or sound asks the X server or reads the recording
 * again, so tests can poll until the answer fits.
 */
#include "user_session.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "tone_analysis.h"

namespace tavo::testing {

// The text replaces the whole copied config.ini, and must be there before Start, as the player is
// launched from that folder.
UserSession::UserSession(const QByteArray& config)
    : display_(qEnvironmentVariable("TAVO_TEST_DISPLAY")) {
    QFile file(folder_.Config());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(config);
    }
}

// A player still running is killed outright, so it has no chance to save its settings on the way
// out.
UserSession::~UserSession() {
    if (player_.state() != QProcess::NotRunning) {
        player_.kill();
        player_.waitForFinished(5000);
    }
}

// The recording environment selects the offscreen platform, so xcb has to be inserted after it to
// take its place.
bool UserSession::Start(const QStringList& arguments) {
    QProcessEnvironment env = folder_.Environment(true);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display_);
    player_.setProcessEnvironment(env);
    player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A marker left by an earlier start in this folder would end the wait for the first paint too
    // soon.
    QFile::remove(folder_.PaintMarker());
    player_.start(folder_.Binary(), arguments);
    if (!player_.waitForStarted(kGuardMs)) {
        return false;
    }
    // The first paint, then all three windows mapped.
    return WaitUntil([&] { return QFile::exists(folder_.PaintMarker()) || !IsRunning(); }) &&
           WaitUntil([&] { return Windows().size() >= 3 || !IsRunning(); }) && IsRunning();
}

// The 1 ms wait lets QProcess notice an exit, as no event loop does it here.
bool UserSession::IsRunning() {
    return player_.state() != QProcess::NotRunning && !player_.waitForFinished(1);
}

// QProcess also answers false when it already knows that the process has ended, so this should be
// the call that sees the exit, not one made after IsRunning has returned false.
bool UserSession::WaitForExit(int limitMs) {
    return player_.waitForFinished(limitMs);
}

int UserSession::SecondStart(const QStringList& arguments) {
    return RunSecondStart(folder_, arguments).exitCode;
}

// The output is returned untrimmed, for callers to split or trim. If xdotool cannot run it is
// empty, which Windows reads as no windows.
QString UserSession::Xdotool(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    process.setProcessEnvironment(env);
    process.start("xdotool", arguments);
    process.waitForFinished(kGuardMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<WindowPlace> UserSession::Windows() const {
    std::vector<WindowPlace> windows;
    const QStringList ids =
        Xdotool({"search", "--onlyvisible", "--pid", QString::number(player_.processId())})
            .split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        QRect geometry;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", id}).split('\n')) {
            // Lines with other keys are passed over. moveLeft and moveTop keep the size, and
            // setWidth and setHeight keep the corner, so the order of the lines does not matter. A
            // window that vanished after the search leaves the width at 0 and is dropped below.
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                geometry.moveLeft(value.toInt());
            else if (line.startsWith("Y="))
                geometry.moveTop(value.toInt());
            else if (line.startsWith("WIDTH="))
                geometry.setWidth(value.toInt());
            else if (line.startsWith("HEIGHT="))
                geometry.setHeight(value.toInt());
        }
        // Tool windows such as tooltips and menus are not the player's windows.
        if (geometry.width() >= 100 && geometry.height() >= 100) {
            windows.push_back({geometry, Xdotool({"getwindowname", id}).trimmed()});
        }
    }
    return windows;
}

// For failure messages: a main window at scale 2 reads "[100,100 550x232] ".
std::string UserSession::Describe() const {
    std::string text;
    for (const WindowPlace& window : Windows()) {
        const QRect& g = window.geometry;
        text += QStringLiteral("[%1,%2 %3x%4] ")
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .toStdString();
    }
    return text;
}

// The corner must match to the pixel, so a test can wait for a window to arrive at an exact place.
std::optional<QRect> UserSession::WindowAt(QPoint corner) const {
    for (const WindowPlace& window : Windows()) {
        if (window.geometry.topLeft() == corner) {
            return window.geometry;
        }
    }
    return std::nullopt;
}

void UserSession::Click(QPoint screen) const {
    Xdotool({"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

void UserSession::Drag(QPoint from, QPoint to) const {
    // In steps, as a hand moves, so that every move event arrives.
    Xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    // Each point is worked out from the start, so rounding does not add up: a drag of 100 pixels
    // passes 13, 25 and 38, and step 8 lands exactly on the target.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    Xdotool({"mouseup", "1"});
}

// A space separates key presses and a plus sign joins a chord: "ctrl+a Delete" is two presses.
void UserSession::Key(const QString& keys) const {
    Xdotool(QStringList{"key", "--delay", "60"} + keys.split(' '));
}

// The text stays one argument, so its spaces are typed.
void UserSession::Type(const QString& text) const {
    Xdotool({"type", "--delay", "20", text});
}

// Pictures go to the build folder, not the session's temporary one, and so outlast the test.
QString UserSession::ShotPath(const QString& name) const {
    const QString folder = qEnvironmentVariable("TAVO_BUILD_DIR") + "/e2e-shots";
    QDir().mkpath(folder);
    return folder + '/' + name + ".png";
}

QImage UserSession::Shot(const QString& name) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("TAVO_BUILD_DIR") + "/tavo-screenshot", {ShotPath(name)});
    process.waitForFinished(kGuardMs);
    return QImage(ShotPath(name)).convertToFormat(QImage::Format_RGB32);
}

std::vector<float> UserSession::Recorded() const {
    QFile file(folder_.Recording());
    return LeftChannel(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// Uses only the file's size: 8 bytes a frame at 44100 frames a second, so 705600 bytes are 2
// seconds. A recording that does not exist yet counts as 0.
double UserSession::RecordedSeconds() const {
    return double(QFileInfo(folder_.Recording()).size()) / (2 * sizeof(float)) / kRecordRate;
}

// One amplitude for each whole 100 ms window; a shorter rest is left out. One second of sound read
// from 0.5 gives five values, the first starting at sample 22050.
std::vector<double> Envelope(const std::vector<float>& samples, double freq, double fromSecond) {
    constexpr size_t kWindow = kRecordRate / 10;
    std::vector<double> envelope;
    for (size_t begin = size_t(std::max(0.0, fromSecond) * kRecordRate);
         begin + kWindow <= samples.size(); begin += kWindow) {
        envelope.push_back(ToneAmplitude(samples, begin, kWindow, freq));
    }
    return envelope;
}

// The start of the first window that is loud enough, to a tenth of a second: index 3 from second 2
// gives 2.3. -1 means none was.
double FirstReaching(const std::vector<float>& samples, double freq, double minimum,
                     double fromSecond) {
    const std::vector<double> envelope = Envelope(samples, freq, fromSecond);
    for (size_t i = 0; i < envelope.size(); ++i) {
        if (envelope[i] >= minimum) {
            return fromSecond + double(i) / 10;
        }
    }
    return -1;
}

bool ShowsPicture(const QImage& shot, const QImage& picture, QPoint place) {
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    // A picture partly off the screen does not count as shown, nor does an empty one or one looked
    // for in an empty screenshot.
    if (!shot.rect().contains(QRect(place, expected.size()))) {
        return false;
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Both images are RGB32, so alpha cannot differ and one deviating colour is enough to
            // refuse.
            if (shot.pixel(place.x() + x, place.y() + y) != expected.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tavo::testing

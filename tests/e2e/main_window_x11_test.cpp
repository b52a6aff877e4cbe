// The real player on a real X server (an Xvfb of the test's own, no window
// manager, so that no other test's windows or pointer moves meet it), driven
// by real pointer and key events: a drag of the main window's background
// lands where the snapping puts it, the close saves that place, Esc saves
// nothing.

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "player_process.h"

namespace tavo::testing {
namespace {

QString Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(kGuardMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class MainWindowX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Xvfb writes the number of the display it took to standard output.
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_.waitForStarted(kGuardMs));
        QByteArray number;
        ASSERT_TRUE(WaitUntil([&] {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
            return number.contains('\n');
        }));
        display_ = ":" + QString::fromLatin1(number.trimmed());
        qputenv("DISPLAY", display_.toUtf8());
        QFile config(folder_.Config());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(
            "[Main]\nSkin=Skins/TavoClassic/\nPosX=300\nPosY=300\n"
            "[PlayList]\nPosX=900\nPosY=600\nWidth=275\nHeight=300\n");
        config.close();
    }
    void TearDown() override {
        for (QProcess* process : {&player_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // Starts the player on the X server; its main window's id.
    QString Start() {
        QProcessEnvironment env = folder_.Environment(false);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_);
        player_.setProcessEnvironment(env);
        player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player_.start(folder_.Binary(), {});
        if (!player_.waitForStarted(kGuardMs))
            return {};
        QString window;
        WaitUntil([&] {
            window = Xdotool({"search", "--onlyvisible", "--name", "^Tavo - Media Player$"})
                         .section('\n', 0, 0);
            return !window.isEmpty() || player_.state() == QProcess::NotRunning;
        });
        return window;
    }
    static QPoint Place(const QString& window) {
        const QString geometry = Xdotool({"getwindowgeometry", window});
        const auto match = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(geometry);
        return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt())
                                : QPoint(-99999, -99999);
    }
    // Drags the background from `grab` (in the window's pixels) by `by`, in
    // a few steps as a hand would.
    static void Drag(const QString& window, QPoint grab, QPoint by) {
        Xdotool({"mousemove", "--window", window, QString::number(grab.x()),
                 QString::number(grab.y())});
        Xdotool({"mousedown", "1"});
        constexpr int kSteps = 5;
        for (int step = 0; step < kSteps; ++step) {
            Xdotool({"mousemove_relative", "--", QString::number(by.x() / kSteps),
                     QString::number(by.y() / kSteps)});
            QThread::msleep(30);
        }
        Xdotool({"mouseup", "1"});
    }
    bool Ended() { return player_.waitForFinished(kGuardMs); }

    QProcess server_;
    QString display_;
    PlayerFolder folder_;
    QProcess player_;
};

TEST_F(MainWindowX11Test, DragSnapsAndTheCloseSavesTheSnappedPlace) {
    const QString window = Start();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return Place(window) == QPoint(300, 300); }));
    // 295 pixels to the left: 5 from the screen's left edge, so onto it.
    Drag(window, {10, 50}, {-295, 0});
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QPoint(0, 300); })) << Place(window).x();
    // The bottom edge 4 pixels above the playlist's top (600): onto it.
    Drag(window, {10, 50}, {0, 180});
    EXPECT_TRUE(WaitUntil([&] { return Place(window) == QPoint(0, 484); })) << Place(window).y();
    // The close button, which fades out and ends the player.
    Xdotool({"mousemove", "--window", window, "268", "7", "click", "1"});
    ASSERT_TRUE(Ended());
    QFile config(folder_.Config());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray text = config.readAll();
    EXPECT_TRUE(text.contains("PosX=0\nPosY=484\n")) << text.constData();
}

TEST_F(MainWindowX11Test, EscEndsWithoutSavingTheMove) {
    const QByteArray before = [&] {
        QFile config(folder_.Config());
        config.open(QIODevice::ReadOnly);
        return config.readAll();
    }();
    const QString window = Start();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return Place(window) == QPoint(300, 300); }));
    Drag(window, {10, 50}, {100, 100});
    ASSERT_TRUE(WaitUntil([&] { return Place(window) == QPoint(400, 400); }));
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(Ended());
    EXPECT_EQ(player_.exitCode(), 0);
    QFile config(folder_.Config());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), before);
}

}  // namespace
}  // namespace tavo::testing

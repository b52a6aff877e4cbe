// The player and its audio library as modules: the first start loads both by
// their full paths from the player's own folder, a hand-off start loads
// neither, nor FFmpeg, SDL or Qt's windowing libraries. The dynamic loader's
// own report (LD_DEBUG) tells.

#include <gtest/gtest.h>

#include <QProcess>

#include "player_process.h"

namespace tavo::testing {
namespace {

QProcessEnvironment Traced(QProcessEnvironment env) {
    env.insert("LD_DEBUG", "files");
    return env;
}

TEST(PlayerModulesTest, AFirstStartLoadsBothModulesFromItsFolderAndAHandOffNeither) {
    const PlayerFolder folder;
    QProcess player;
    player.setProcessEnvironment(Traced(folder.Environment(false)));
    player.start(folder.Binary(), {});
    ASSERT_TRUE(player.waitForStarted(kGuardMs));
    QString trace;
    const QString module = folder.AppDir() + "libtavo-audio.so";
    const QString playerModule = folder.AppDir() + "libtavo-player.so";
    ASSERT_TRUE(WaitUntil([&] {
        player.waitForReadyRead(50);
        trace += QString::fromLocal8Bit(player.readAllStandardError());
        return trace.contains("calling init: " + playerModule) &&
               trace.contains("calling init: " + module) && QFile::exists(folder.PaintMarker());
    })) << trace.right(2000).toStdString();

    QProcess second;
    second.setProcessEnvironment(Traced(folder.Environment(false)));
    second.start(folder.Binary(), {});
    ASSERT_TRUE(second.waitForFinished(kGuardMs));
    EXPECT_EQ(second.exitCode(), 0);
    const QString handOff = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(handOff.contains("calling init:")) << "no loader trace";
    for (const char* library : {"libtavo-player", "libtavo-audio", "libavformat", "libavcodec",
                                "libswresample", "libSDL2", "libQt6Gui", "libQt6Widgets"}) {
        EXPECT_FALSE(handOff.contains(library)) << library;
    }
    player.kill();
    player.waitForFinished(5000);
}

}  // namespace
}  // namespace tavo::testing

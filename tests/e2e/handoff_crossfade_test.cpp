// The player object on the real audio library, recorded by the SDL disk
// driver: a hand-off while the player is paused crossfades the paused stream
// with the handed file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "audio/create_audio_library.h"
#include "mainwindow/tavo_form.h"
#include "platform/app_dir.h"
#include "startup/tavo_application.h"
#include "startup_test_support.h"
#include "support/audio_fixtures.h"
#include "support/bundled_skin.h"
#include "tone_analysis.h"

namespace tavo::testing {
namespace {

std::vector<float> Recorded(const QString& recording) {
    QFile file(recording);
    return file.open(QIODevice::ReadOnly) ? LeftChannel(file.readAll()) : std::vector<float>();
}

// Serves the player's events until `condition` holds; a generous limit only
// guards against a hang on a loaded machine.
template <typename Condition>
bool ServeUntil(Condition condition, int limitMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        const qint64 slice = timer.elapsed() + 50;
        while (timer.elapsed() < slice) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return true;
}

TEST(HandOffCrossfade, PausedStreamFadesOutWhileTheHandedFileFadesIn) {
    QTemporaryDir dir;
    const QString recording = dir.filePath("out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(recording));
    EnsureWidgetsApp();
    const QString low = QString::fromStdString(MakeTone("xf_440.wav", 6, 440, 0.5, "-ac 2"));
    const QString high = QString::fromStdString(MakeTone("xf_880.wav", 6, 880, 0.5, "-ac 2"));
    ASSERT_FALSE(low.isEmpty());
    ASSERT_FALSE(high.isEmpty());
    ASSERT_TRUE(CopyBundledSkin(dir.path()));
    {
        RecordingMessages messages;
        startup::TavoApplication app(audio::CreateAudioLibrary(), messages,
                                     platform::AppDir(dir.path()), low);
        ASSERT_EQ(app.Create(), std::nullopt);
        app.Show();
        // After its 2 s fade-in, so that its fade-out is long; the recording,
        // which may lag behind on a loaded machine, has caught up with it.
        ASSERT_TRUE(ServeUntil([&] {
            return app.Player().OutLevel >= 100 && LastWindow(Recorded(recording), 440) >= 0.4;
        }));
        app.Transport().Pause();
        app.MainWindow()->OpenHandedFile(" " + high);
        // Until the old tone has faded away under the new one, in the
        // recording too.
        EXPECT_TRUE(ServeUntil([&] {
            const auto samples = Recorded(recording);
            return app.Player().FadeLevel <= 0 && LastWindow(samples, 880) >= 0.2 &&
                   LastWindow(samples, 440) < 0.01;
        }));
        EXPECT_TRUE(messages.boxes.empty());
    }
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto samples = LeftChannel(file.readAll());
    const auto lows = WindowsWith(samples, {440}, 0.1);
    const auto highs = WindowsWith(samples, {880}, 0.1);
    const auto both = WindowsWith(samples, {440, 880}, 0.05);
    ASSERT_FALSE(lows.empty());
    ASSERT_FALSE(highs.empty());
    // The old tone fades from 98 % by 2 points every 20 ms (about 1 s) while
    // the new one rises by 2 every 40 ms: several windows hold both.
    EXPECT_GE(both.size(), 3u);
    EXPECT_LT(lows.back(), highs.back());
}

}  // namespace
}  // namespace tavo::testing

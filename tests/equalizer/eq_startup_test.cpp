// The equalizer window inside the player's start-up, on the recording fake:
// its probe runs before the device starts, and a wrong library version ends
// the player once its windows are built and its event loop runs.

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

#include "equalizer/eq_form.h"
#include "platform/app_dir.h"
#include "startup/tavo_application.h"
#include "startup_test_support.h"
#include "support/recording_audio_library.h"

namespace tavo::equalizer {
namespace {

using tavo::testing::RecordingAudioLibrary;

class EqStartupTest : public ::testing::Test {
  protected:
    void SetUp() override { tavo::testing::EnsureWidgetsApp(); }

    startup::TavoApplication& Make(audio::DWORD version) {
        auto library = std::make_unique<RecordingAudioLibrary>();
        audio_ = library.get();
        audio_->version = version;
        app_ = std::make_unique<startup::TavoApplication>(
            std::move(library), messages_, platform::AppDir(folder_.AppDir()), QString());
        return *app_;
    }

    // Runs the event loop until the player ends it, or gives up after a
    // generous limit; true when the player ended it.
    static bool LoopEndsByItself() {
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        limit.start(5000);
        QCoreApplication::exec();
        return !timedOut;
    }

    tavo::testing::AppFolder folder_;
    tavo::testing::RecordingMessages messages_;
    RecordingAudioLibrary* audio_ = nullptr;
    std::unique_ptr<startup::TavoApplication> app_;
};

TEST_F(EqStartupTest, TheProbeRunsBeforeTheDeviceSoStreamsAre16Bit) {
    startup::TavoApplication& app = Make(audio::LIBRARY_VERSION);
    ASSERT_EQ(app.Create(), std::nullopt);
    const auto& calls = audio_->calls;
    const auto probe = std::find(calls.begin(), calls.end(), "StreamCreate(44100,2,256)");
    const auto init = std::find(calls.begin(), calls.end(), "Init(1,44100,0)");
    ASSERT_NE(probe, calls.end());
    ASSERT_NE(init, calls.end());
    EXPECT_LT(probe, init);
    EXPECT_EQ(app.Player().FloatStreamFlag, 0u);
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(EqStartupTest, AWrongLibraryVersionIsShownOnceAndThePlayerEndsAfterItsWindowsAreBuilt) {
    startup::TavoApplication& app = Make(0x02030000);
    ASSERT_EQ(app.Create(), std::nullopt);
    ASSERT_NE(app.MainWindow(), nullptr);
    int shown = 0;
    for (const auto& box : messages_.boxes) {
        if (box.caption == "Incorrect BASS.DLL") {
            ++shown;
            EXPECT_EQ(box.text, "An incorrect version of BASS.DLL was loaded (2.4 is required)");
            EXPECT_EQ(box.icon, engine::UserMessages::Icon::Error);
        }
    }
    EXPECT_EQ(shown, 1);
    app.Show();
    EXPECT_TRUE(LoopEndsByItself());
    // The loop ends without the main window's close: nothing saved, no fade.
    EXPECT_FALSE(QFile::exists(folder_.Config()));
    EXPECT_TRUE(audio_->callsOf("SetVolume").empty());
}

TEST_F(EqStartupTest, WithTheRightVersionTheLoopRunsOn) {
    startup::TavoApplication& app = Make(audio::LIBRARY_VERSION);
    ASSERT_EQ(app.Create(), std::nullopt);
    app.Show();
    QTimer::singleShot(200, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
}

}  // namespace
}  // namespace tavo::equalizer

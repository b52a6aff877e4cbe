// The fade-in of the stream player, heard on the real library's output with
// the timers' ticks played in the output's own time: a pause holds the fade,
// and a file shorter than one tick is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/stream_player.h"
#include "engine_test_app.h"
#include "library_harness.h"
#include "support/audio_fixtures.h"
#include "support/qt_test_app.h"

namespace tavo::engine {
namespace {

using namespace tavo::audio;
using tavo::testing::LibraryHarness;

constexpr size_t kTenMs = 441;  // frames of output

float Peak(const std::vector<float>& stereo) {
    float peak = 0;
    for (float s : stereo)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

class FadeInRecording : public ::testing::Test {
  protected:
    void SetUp() override {
        tavo::testing::EnsureCoreApp();
        ASSERT_TRUE(h_.Init());
    }
    // `ms` of output in 10 ms steps, with a fade-in tick every 40 ms while
    // its timer runs, as the event loop would give it.
    std::vector<float> Play(int ms, bool ticks = true) {
        std::vector<float> heard;
        for (int t = 0; t < ms; t += 10) {
            const auto more = h_.ConsumeAsDevice(kTenMs);
            heard.insert(heard.end(), more.begin(), more.end());
            elapsedMs_ += 10;
            if (ticks && elapsedMs_ % TOutTimer::IntervalMs == 0 && player_.OutTimer->isActive())
                player_.OutTimerTick();
        }
        return heard;
    }
    // The last 10 ms of `heard`.
    static std::vector<float> Tail(const std::vector<float>& heard) {
        const size_t n = std::min(heard.size(), kTenMs * 2);
        return {heard.end() - std::ptrdiff_t(n), heard.end()};
    }

    LibraryHarness h_;
    StreamPlayer player_{h_.lib()};
    int elapsedMs_ = 0;
};

TEST_F(FadeInRecording, PauseDuringTheFadeInHoldsItsLevelUntilResume) {
    const std::string tone = tavo::testing::MakeTone("fadein-pause.wav", 4.0, 440, 0.5);
    ASSERT_TRUE(player_.PlayFile(QString::fromStdString(tone)));
    Play(760);
    ASSERT_EQ(player_.OutLevel, 38);  // 19 ticks
    // What the output plays at that level (it is heard a little later).
    const float before = 0.5f * 0.38f;
    // The pause command stops the stream where it is.
    ASSERT_TRUE(h_.lib().ChannelStop(player_.CurrentStream()));
    // A tick that was due goes by.
    player_.OutTimerTick();
    Play(400);
    player_.Resume();
    // Before the next tick could be heard: the level the pause left it at.
    const auto resumed = Play(200, false);
    const float after = Peak(Tail(resumed));
    EXPECT_NEAR(after, before, 0.03) << "the fade-in went on while paused";
    EXPECT_LE(player_.OutLevel, 40);
}

TEST_F(FadeInRecording, FileShorterThanOneTickIsHeard) {
    const std::string tone = tavo::testing::MakeTone("fadein-short.wav", 0.03, 440, 0.5);
    ASSERT_TRUE(player_.PlayFile(QString::fromStdString(tone)));
    const auto heard = Play(100);
    EXPECT_GT(Peak(heard), 0.4) << "a 30 ms file was not heard";
    EXPECT_LE(Peak(heard), 0.5 + 0.01);
}

}  // namespace
}  // namespace tavo::engine

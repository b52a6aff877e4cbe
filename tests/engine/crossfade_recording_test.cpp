// A crossfade of the stream player, heard on the real library's output: the
// gains of the old and the new stream are fitted to the recording every 64
// frames. The new stream is heard from its first frame at the fade-in's level
// (no burst), the old one fades without a gap whatever the new file's
// format, and both move as smooth slopes, not in steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/stream_player.h"
#include "engine_test_app.h"
#include "library_harness.h"
#include "support/audio_fixtures.h"
#include "support/qt_test_app.h"

namespace tavo::engine {
namespace {

using namespace tavo::audio;
using tavo::testing::LibraryHarness;

constexpr size_t kTick = 441;   // 10 ms of output
constexpr size_t kWindow = 64;  // frames per fitted gain
constexpr size_t kTenMs = 7;    // windows in about 10 ms
constexpr double kFitError = 0.005;
// A window's signal energy (64 stereo frames) below which its gain is not
// fitted: a hundredth of a tone of amplitude 0.5.
constexpr double kMinEnergy = 0.01 * kWindow * 2 * 0.125;

struct Gains {
    double old, fresh;
};

// Least-squares gains of `a` and `b` in `heard` over one window (stereo).
Gains Fit(const std::vector<float>& heard, const std::vector<float>& a, int64_t aOffset,
          const std::vector<float>& b, int64_t bOffset, size_t first) {
    auto sample = [](const std::vector<float>& s, int64_t frame, size_t ch) {
        return frame >= 0 && size_t(frame) < s.size() / 2 ? double(s[size_t(frame) * 2 + ch]) : 0.0;
    };
    double aa = 0, bb = 0, ab = 0, ah = 0, bh = 0;
    for (size_t n = first; n < first + kWindow; ++n) {
        for (size_t ch = 0; ch < 2; ++ch) {
            const double x = sample(a, int64_t(n) + aOffset, ch);
            const double y = sample(b, int64_t(n) + bOffset, ch);
            const double h = heard[n * 2 + ch];
            aa += x * x, bb += y * y, ab += x * y, ah += x * h, bh += y * h;
        }
    }
    // Where a stream's own signal is too quiet (an encoder's priming), its
    // gain cannot be told, nor would it be heard: NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool aLoud = aa >= kMinEnergy, bLoud = bb >= kMinEnergy;
    if (!aLoud || !bLoud) {
        // One stream alone is fitted as if the other, too quiet, were not there.
        const double a0 = aa < 1e-9 ? 0.0 : nan, b0 = bb < 1e-9 ? 0.0 : nan;
        return {aLoud ? ah / aa : a0, bLoud ? bh / bb : b0};
    }
    const double det = aa * bb - ab * ab;
    return {(ah * bb - bh * ab) / det, (bh * aa - ah * ab) / det};
}

// The largest change of a gain within about 10 ms, in linear units and, while
// the gain is above 0.2, in decibels.
void LargestSteps(const std::vector<double>& gains, double& linear, double& decibels) {
    linear = decibels = 0;
    for (size_t w = 0; w + kTenMs < gains.size(); ++w) {
        const double from = gains[w], to = gains[w + kTenMs];
        if (std::isnan(from) || std::isnan(to))
            continue;
        linear = std::max(linear, std::fabs(to - from));
        if (std::min(from, to) > 0.2)
            decibels = std::max(decibels, std::fabs(20 * std::log10(to / from)));
    }
}

class CrossfadeRecordingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CrossfadeRecordingTest, NewStreamRisesFromSilenceAndTheOldOneFadesSmoothly) {
    tavo::testing::EnsureCoreApp();
    const std::string ext = GetParam();
    const std::string oldPath = tavo::testing::MakeTone("xfade-old.wav", 3.0, 440, 0.5);
    const std::string newPath = tavo::testing::MakeTone("xfade-new" + ext, 3.0, 880, 0.5);
    const std::vector<float> oldDecoded = tavo::testing::DecodeWhole(oldPath);
    const std::vector<float> newDecoded = tavo::testing::DecodeWhole(newPath);
    ASSERT_FALSE(oldDecoded.empty());
    ASSERT_FALSE(newDecoded.empty());

    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    StreamPlayer player(h.lib());
    ASSERT_TRUE(player.PlayFile(QString::fromStdString(oldPath)));
    // Past its own fade-in.
    player.OutTimer->stop();
    h.lib().ChannelSetAttribute(player.CurrentStream(), ATTRIB_VOL, 1.0f);
    std::vector<float> heard;
    auto consume = [&] {
        const auto more = h.ConsumeAsDevice(kTick);
        heard.insert(heard.end(), more.begin(), more.end());
    };
    for (int i = 0; i < 30; ++i)
        consume();
    const HSTREAM oldStream = player.CurrentStream();
    const int64_t oldOffset =
        h.lib().ChannelGetPosition(oldStream, POS_BYTE) / 4 - int64_t(heard.size() / 2);

    ASSERT_TRUE(player.PlayFile(QString::fromStdString(newPath)));
    const size_t handOver = heard.size() / 2;
    int64_t newOffset = 0;
    // The timers' ticks, in the time of the output: 20 ms and 40 ms.
    for (int step = 1; step <= 150; ++step) {
        consume();
        if (step % 2 == 0 && player.FadeTimer->isActive())
            player.FadeTimerTick();
        if (step % 4 == 0 && player.OutTimer->isActive())
            player.OutTimerTick();
        if (step == 30)
            newOffset = h.lib().ChannelGetPosition(player.CurrentStream(), POS_BYTE) / 4 -
                        int64_t(heard.size() / 2);
    }
    ASSERT_FALSE(player.FadeTimer->isActive());

    std::vector<double> oldGains, newGains;
    for (size_t first = handOver; first + kWindow <= heard.size() / 2; first += kWindow) {
        const Gains g = Fit(heard, oldDecoded, oldOffset, newDecoded, newOffset, first);
        oldGains.push_back(g.old);
        newGains.push_back(g.fresh);
    }
    // The first 50 ms of the new stream: barely audible, the old one still
    // all there.
    const size_t newFirst = size_t(-newOffset);
    ASSERT_GT(newFirst, handOver);
    for (size_t w = (newFirst - handOver) / kWindow; w * kWindow < newFirst - handOver + 2205;
         ++w) {
        EXPECT_FALSE(newGains[w] > 0.02 + kFitError) << "window " << w;
        EXPECT_FALSE(oldGains[w] < 0.9) << "window " << w;
    }
    double linear, decibels;
    LargestSteps(oldGains, linear, decibels);
    EXPECT_LE(linear, 0.02 + kFitError);
    EXPECT_LE(decibels, 1.0);
    LargestSteps(newGains, linear, decibels);
    EXPECT_LE(linear, 0.02 + kFitError);
    EXPECT_LE(decibels, 1.0);
    // Faded out to silence, the new stream rising.
    EXPECT_NEAR(oldGains.back(), 0.0, kFitError);
    EXPECT_GT(newGains.back(), 0.3);
}

// Every format an encoder can make a tone in: MP1 (written by hand, too quiet
// and uneven to fit a gain to) takes the general opener as MP2 and MP3 do.
INSTANTIATE_TEST_SUITE_P(AllFormats, CrossfadeRecordingTest,
                         ::testing::Values(".mp3", ".mp2", ".wav", ".ogg", ".wma", ".mp4", ".aac",
                                           ".m4a"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace tavo::engine

// The equalizer switched on or off, or a band moved far, while a tone plays,
// heard on the real library's output: the level changes as set, without a
// click, that is without a sample step (or a bend: a change of step) beyond
// what the tone makes on its own before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "audio/decoder_ffmpeg.h"
#include "audio/dsp/peaking_equalizer.h"
#include "audio/mixer.h"
#include "audio/stream.h"
#include "library_harness.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;

constexpr float kNoEffect = std::numeric_limits<float>::quiet_NaN();
constexpr size_t kFrames = 8820;   // 200 ms before and after the change
constexpr size_t kSettled = 2205;  // the steady stretches measured: 50 ms

std::string Tone() {
    return MakeTone("eq-transition.wav", 1.0, 1000, 0.1);
}

// The largest sample step (order 1) or change of step (order 2) of either
// channel over frames [first, last).
double Steepest(const std::vector<float>& stereo, size_t first, size_t last, int order) {
    double steepest = 0;
    for (size_t frame = first + size_t(order); frame < last; ++frame) {
        for (size_t ch = 0; ch < 2; ++ch) {
            const auto at = [&](size_t back) { return double(stereo[2 * (frame - back) + ch]); };
            const double d = order == 1 ? at(0) - at(1) : at(0) - 2 * at(1) + at(2);
            steepest = std::max(steepest, std::fabs(d));
        }
    }
    return steepest;
}

double RmsOf(const std::vector<float>& stereo, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = 2 * first; i < 2 * last; ++i)
        sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double(2 * (last - first)));
}

// The 1 kHz band's gain in dB before and after the change; kNoEffect for
// no equalizer on the stream.
struct EqChange {
    const char* name;
    float before;
    float after;
};

class EqualizerTransitionTest : public ::testing::TestWithParam<EqChange> {};

TEST_P(EqualizerTransitionTest, IsHeardWithoutAClick) {
    const EqChange change = GetParam();
    const std::string tone = Tone();
    ASSERT_FALSE(tone.empty());
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_NE(s, 0u);
    HFX fx = 0;
    auto setGain = [&](float gain) {
        BFX_PEAKEQ band;
        band.lBand = 4;
        band.fBandwidth = 2.5f;
        band.fCenter = 1000;
        band.fGain = gain;
        ASSERT_TRUE(h.lib().FXSetParameters(fx, &band));
    };
    if (!std::isnan(change.before)) {
        fx = h.lib().ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
        ASSERT_NE(fx, 0u);
        setGain(change.before);
    }
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    std::vector<float> heard = h.Consume(kFrames);
    if (std::isnan(change.after)) {
        ASSERT_TRUE(h.lib().ChannelRemoveFX(s, fx));
    } else {
        if (fx == 0) {
            fx = h.lib().ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
            ASSERT_NE(fx, 0u);
        }
        setGain(change.after);
    }
    const std::vector<float> rest = h.Consume(kFrames);
    heard.insert(heard.end(), rest.begin(), rest.end());
    ASSERT_EQ(heard.size(), 4 * kFrames);

    // The mixer runs ahead of what is heard by at most its ring (85 ms): the
    // change sounds somewhere after kFrames and has settled well before the
    // end.
    const size_t end = 2 * kFrames;
    const auto gainDb = [](float g) { return std::isnan(g) ? 0.0 : double(g); };
    const double beforeRms = RmsOf(heard, kFrames - kSettled, kFrames);
    const double afterRms = RmsOf(heard, end - kSettled, end);
    EXPECT_NEAR(20 * std::log10(afterRms / beforeRms), gainDb(change.after) - gainDb(change.before),
                0.5);
    for (int order : {1, 2}) {
        // The steady stretches catch the tone's steepest point to within a
        // fraction of a percent.
        const double own = std::max(Steepest(heard, kFrames - kSettled, kFrames, order),
                                    Steepest(heard, end - kSettled, end, order));
        EXPECT_LE(Steepest(heard, 0, end, order), 1.01 * own) << "order " << order;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, EqualizerTransitionTest,
                         ::testing::Values(EqChange{"SwitchedOffFromALift", 15, kNoEffect},
                                           EqChange{"SwitchedOffFromACut", -15, kNoEffect},
                                           EqChange{"SwitchedOnToALift", kNoEffect, 15},
                                           EqChange{"BandMovedDownFar", 15, -15},
                                           EqChange{"BandMovedUpFar", -15, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mixer never lets an effect go: one removed while heard runs on for its
// fall, then waits for whoever takes it (the library's end watcher), whom the
// mixer tells. One removed from a stream that is not heard goes at once.
TEST(RemovedEffectTest, IsLetGoOnlyAfterItsFallAndOutsideTheMixer) {
    const std::string tone = Tone();
    ASSERT_FALSE(tone.empty());
    Stream stream(DecoderFfmpeg::Open(tone), 0, tone, 44100);
    const auto add = [&] {
        auto eq = std::make_shared<dsp::PeakingEqualizer>(stream.Rate(), stream.Channels());
        stream.AddEffect(eq, 0);
        return std::weak_ptr<dsp::PeakingEqualizer>(eq);
    };
    std::vector<float> block(2 * Mixer::kBlockFrames);
    int64_t at = 0;
    const auto mix = [&] {
        std::fill(block.begin(), block.end(), 0.0f);
        bool sounded = false;
        const bool news = stream.MixInto(block.data(), Mixer::kBlockFrames, at, sounded);
        at += Mixer::kBlockFrames;
        return news;
    };
    std::vector<std::shared_ptr<dsp::PeakingEqualizer>> left;

    const auto heard = add();
    ASSERT_TRUE(stream.Play(false));
    // Decoded ahead on the stream's own thread: mixed once it is there.
    for (int i = 0; i < 2000 && stream.Starved(Mixer::kBlockFrames); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(mix());
    ASSERT_TRUE(stream.RemoveEffect(heard.lock().get()));
    EXPECT_FALSE(stream.RemoveEffect(heard.lock().get()));
    stream.TakeLeftEffects(left);
    EXPECT_TRUE(left.empty());
    ASSERT_LT(dsp::EdgeRamp(stream.Rate()).Frames(), size_t(Mixer::kBlockFrames));
    EXPECT_TRUE(mix());  // its fall ends in this block
    EXPECT_FALSE(heard.expired());
    EXPECT_FALSE(mix());
    stream.TakeLeftEffects(left);
    ASSERT_EQ(left.size(), 1u);
    left.clear();
    EXPECT_TRUE(heard.expired());

    const auto stopped = add();
    stream.Stop(at);
    ASSERT_TRUE(stream.RemoveEffect(stopped.lock().get()));
    EXPECT_TRUE(stopped.expired());
}

}  // namespace
}  // namespace tavo::testing

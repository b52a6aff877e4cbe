// Hard starts, stops, resumes and frees, heard on the real library's output:
// what is heard is the file's own decode with each pause cut out, nothing
// twice and nothing skipped, and every edge rises or falls without a step
// steeper than the signal's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/dsp/edge_ramp.h"
#include "library_harness.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;

constexpr int64_t kFirstFrame = 777;  // a start in the middle of a waveform
// Decoders that overlap frames (AAC) give after a seek what a straight decode
// gives to within about -80 dB; a frame heard twice or skipped differs by
// the signal itself.
constexpr double kSameSound = 1e-3;

size_t Frames(const std::vector<float>& stereo) {
    return stereo.size() / 2;
}

bool Silent(const std::vector<float>& stereo, size_t frame) {
    return stereo[2 * frame] == 0.0f && stereo[2 * frame + 1] == 0.0f;
}

// The first frame at or after `from` that is not silent; Frames() for none.
size_t FirstSound(const std::vector<float>& stereo, size_t from) {
    while (from < Frames(stereo) && Silent(stereo, from))
        ++from;
    return from;
}

// The largest step from one sample to the next of either channel.
double SteepestStep(const std::vector<float>& stereo) {
    double steepest = 0;
    for (size_t i = 2; i < stereo.size(); ++i)
        steepest = std::max(steepest, double(std::fabs(stereo[i] - stereo[i - 2])));
    return steepest;
}

// Compares `count` heard frames from `heard` with decoded frames from
// `decoded`: the first `rise` and last `fall` may only be quieter (an edge
// ramp), the rest must be the decode itself. Returns the worst difference.
double Mismatch(const std::vector<float>& heard, size_t heardAt, const std::vector<float>& decoded,
                size_t decodedAt, size_t count, size_t rise, size_t fall) {
    double worst = 0;
    for (size_t i = 0; i < count; ++i) {
        for (size_t ch = 0; ch < 2; ++ch) {
            const double h = heard[2 * (heardAt + i) + ch];
            const double d = decoded[2 * (decodedAt + i) + ch];
            const bool ramped = i < rise || i + fall >= count;
            const double off = ramped ? std::max(0.0, std::fabs(h) - std::fabs(d)) +
                                            (h * d < 0 ? std::fabs(h) : 0.0)
                                      : std::fabs(h - d);
            worst = std::max(worst, off);
        }
    }
    return worst;
}

void Append(std::vector<float>& all, const std::vector<float>& more) {
    all.insert(all.end(), more.begin(), more.end());
}

class TransitionTest : public ::testing::TestWithParam<const char*> {};

// Start mid-waveform, Stop, Play again, then free while audible.
TEST_P(TransitionTest, StopAndResumeRepeatNothingSkipNothingAndNeverClick) {
    const std::string path = ChirpFixture(GetParam());
    const std::vector<float> decoded = DecodeWhole(path);
    ASSERT_GT(Frames(decoded), 60000u);
    const size_t edge = dsp::EdgeRamp(44100).Frames();

    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelSetPosition(s, kFirstFrame * 4, POS_BYTE));
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    std::vector<float> heard = h.Consume(15000);
    ASSERT_TRUE(h.lib().ChannelStop(s));
    EXPECT_EQ(h.lib().ChannelIsActive(s), ACTIVE_STOPPED);
    const QWORD stoppedAt = h.lib().ChannelGetPosition(s, POS_BYTE);
    Append(heard, h.Consume(10000));
    // Still where its sound ended, however long it rests.
    EXPECT_EQ(h.lib().ChannelGetPosition(s, POS_BYTE), stoppedAt);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    Append(heard, h.Consume(15000));
    ASSERT_TRUE(h.lib().StreamFree(s));
    Append(heard, h.Consume(10000));
    ASSERT_EQ(Frames(heard), 50000u);

    // Until the stop: the decode from the first frame on.
    const int64_t stopped = stoppedAt / 4;
    const size_t decodedFirst = FirstSound(decoded, size_t(kFirstFrame));
    const size_t start = FirstSound(heard, 0) - (decodedFirst - size_t(kFirstFrame));
    const size_t before = size_t(stopped - kFirstFrame);
    EXPECT_LE(Mismatch(heard, start, decoded, size_t(kFirstFrame), before, edge, edge), kSameSound);
    // Silence, then the decode from where the sound ended.
    const size_t resumedFirst = FirstSound(decoded, size_t(stopped));
    const size_t resumed = FirstSound(heard, start + before) - (resumedFirst - size_t(stopped));
    ASSERT_LT(resumed, Frames(heard));
    for (size_t i = start + before; i < resumed; ++i)
        ASSERT_TRUE(Silent(heard, i)) << "frame " << i;
    // After the free: the decode goes on for the fall, then silence.
    const size_t freedSilence = [&] {
        size_t last = Frames(heard);
        while (last > resumed && Silent(heard, last - 1))
            --last;
        return last;
    }();
    const size_t after = freedSilence - resumed;
    ASSERT_GT(after, 15000u - 8192u);
    EXPECT_LE(Mismatch(heard, resumed, decoded, size_t(stopped), after, edge, edge), kSameSound);

    EXPECT_LE(SteepestStep(heard), SteepestStep(decoded));
}

class SeekTest : public ::testing::TestWithParam<const char*> {};

// A seek while playing: the old sound falls at its place, then the new one
// rises; no step is steeper than the tone's own.
TEST_P(SeekTest, FallsAtTheOldPlaceThenRisesAtTheNew) {
    const std::string path =
        MakeTone(std::string("seek-tone") + GetParam(), 3.0, 440, 0.5, "-ac 2 -ar 44100");
    ASSERT_FALSE(path.empty());
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    std::vector<float> heard = h.Consume(13000);
    // The tone's own largest step, away from the start's rise.
    const double own = SteepestStep({heard.begin() + 2 * 4410, heard.end()});
    ASSERT_GT(own, 0.01);
    // To a place a quarter period away from where the tone is.
    const double to = 1.0 + 1.0 / (4 * 440);
    ASSERT_TRUE(h.lib().ChannelSetPosition(s, h.lib().ChannelSeconds2Bytes(s, to), POS_BYTE));
    const std::vector<float> after = h.Consume(8820);
    std::vector<float> around(heard.end() - 2 * 441, heard.end());
    Append(around, after);
    EXPECT_LE(SteepestStep(around), own * 1.2) << "the seek cut the tone mid-waveform";
    EXPECT_GT(SteepestStep(after), own * 0.8) << "the tone did not come back";
}

INSTANTIATE_TEST_SUITE_P(Formats, SeekTest, ::testing::Values(".wav", ".mp3", ".wma"),
                         [](const auto& info) { return std::string(info.param + 1); });

// The player's close lowers the master volume by 1 % every 10 ms: heard as
// a slope, not as steps of the mixer's wake-ups. Gains are fitted to the
// decode every 64 frames.
TEST(MasterFadeTest, StepsEveryTenMillisecondsAreHeardAsASmoothSlope) {
    const std::string path = MakeTone("master-fade.wav", 2.0, 440, 0.5);
    const std::vector<float> decoded = DecodeWhole(path);
    ASSERT_FALSE(decoded.empty());
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    std::vector<float> heard = h.ConsumeAsDevice(8820);
    const int64_t offset = h.lib().ChannelGetPosition(s, POS_BYTE) / 4 - int64_t(Frames(heard));
    for (int level = 99; level >= 0; --level) {
        ASSERT_TRUE(h.lib().SetVolume(float(level) / 100.0f));
        Append(heard, h.ConsumeAsDevice(441));
    }
    Append(heard, h.ConsumeAsDevice(8820));

    constexpr size_t kWindow = 64;
    std::vector<double> gains;
    for (size_t first = 8820; first + kWindow <= Frames(heard); first += kWindow) {
        double dd = 0, dh = 0;
        for (size_t n = first; n < first + kWindow; ++n) {
            for (size_t ch = 0; ch < 2; ++ch) {
                const double d = decoded[size_t(int64_t(n) + offset) * 2 + ch];
                dd += d * d;
                dh += d * heard[n * 2 + ch];
            }
        }
        gains.push_back(dh / dd);
    }
    double linear = 0, decibels = 0;
    for (size_t w = 0; w + 7 < gains.size(); ++w) {  // 7 windows: 10 ms
        linear = std::max(linear, std::fabs(gains[w + 7] - gains[w]));
        if (std::min(gains[w], gains[w + 7]) > 0.2)
            decibels = std::max(decibels, std::fabs(20 * std::log10(gains[w + 7] / gains[w])));
    }
    EXPECT_LE(linear, 0.02);
    EXPECT_LE(decibels, 1.0);
    EXPECT_NEAR(gains.front(), 1.0, 0.01);
    EXPECT_NEAR(gains.back(), 0.0, 0.001);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, TransitionTest, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace tavo::testing

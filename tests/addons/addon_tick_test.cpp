// The analyser tick feeds the add-ons. While the real library plays a real
// file, every tick hands each add-on, in loading order, the stream's
// information, the spectrum with the tone's peak in its bin, the samples
// about to be heard and the levels; paused, stopped, ended or without a
// stream, no add-on is called.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "addon_folder.h"
#include "addons/addon_host.h"
#include "audio/library_harness.h"
#include "controls/pos_bar.h"
#include "controls/slider_state.h"
#include "controls/tavo_box.h"
#include "support/audio_fixtures.h"
#include "visualization/analyzers.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;
using visualization::Analyzers;

static_assert(Analyzers::kSpectrumFloats == addons::kRenderFftFloats);
static_assert(Analyzers::kSampleBytes == addons::kRenderSampleBytes);

// The tick's buffers as the add-on host takes them, as the application's
// hook passes them on.
std::span<const float, addons::kRenderFftFloats> Spectrum(const float* buffer) {
    return std::span<const float, addons::kRenderFftFloats>(buffer, addons::kRenderFftFloats);
}
std::span<const std::byte, addons::kRenderSampleBytes> Samples(const void* buffer) {
    return std::span<const std::byte, addons::kRenderSampleBytes>(
        static_cast<const std::byte*>(buffer), addons::kRenderSampleBytes);
}

class AddonTickTest : public ::testing::Test {
  protected:
    AddonTickTest() {
        analyzerBox_.resize(Analyzers::kWidth, Analyzers::kHeight);
        levelsBox_.resize(Analyzers::kWidth, 3);
        posBar_.resize(248, 10);
        analyzers_.SetSurfaces(analyzerBox_, levelsBox_, posBar_);
        analyzers_.SetRenderHook([this](const CHANNELINFO& info, float* spectrum, void* samples,
                                        DWORD left, DWORD right) {
            host_.RenderAddons(info, Spectrum(spectrum), Samples(samples), left, right);
        });
        folder_.Install("a.so", "second");
        folder_.Install("b.so", "first");
        host_.LoadAddons(folder_.Plugins(), 0);
    }

    // Starts `path` and lets 0.1 s of it be heard.
    void Play(const std::string& path) {
        stream_ = harness_.lib().StreamCreateFile(false, path, 0, 0, 0);
        ASSERT_NE(stream_, 0u);
        ASSERT_TRUE(harness_.lib().ChannelPlay(stream_, false));
        harness_.Consume(4410);
        AddonCallLog().clear();
    }
    // One analyser tick, then 20 ms of output.
    void Tick() {
        harness_.WaitForReady(2048);
        analyzers_.AnalyzerTick();
        harness_.Consume(882);
    }

    LibraryHarness harness_;
    bool initialised_ = harness_.Init();
    HSTREAM stream_ = 0;
    AddonFolder folder_;
    addons::AddonHost host_;
    controls::SliderState sliderState_;
    controls::TTavoBox analyzerBox_;
    controls::TTavoBox levelsBox_;
    controls::TPosBar posBar_{harness_.lib(), [this] { return stream_; }, sliderState_};
    Analyzers analyzers_{harness_.lib(), [this] { return stream_; }};
};

int PeakBin(const std::vector<float>& fft) {
    return static_cast<int>(std::max_element(fft.begin(), fft.end()) - fft.begin());
}

int LoudestSample(const std::vector<uint8_t>& bytes) {
    int loudest = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        int16_t value;
        std::memcpy(&value, &bytes[at], 2);
        loudest = std::max(loudest, std::abs(int(value)));
    }
    return loudest;
}

TEST_F(AddonTickTest, EveryAddonGetsEachTicksRealDataInLoadingOrder) {
    ASSERT_TRUE(initialised_);
    ASSERT_EQ(host_.AddonCount(), 2);
    struct Case {
        double freq;
        int rate;
    };
    for (const Case c : {Case{1000, 44100}, Case{3000, 48000}}) {
        SCOPED_TRACE(::testing::Message() << c.freq << " Hz at " << c.rate);
        const std::string tone =
            MakeTone("addon-" + std::to_string(int(c.freq)) + "-" + std::to_string(c.rate) + ".wav",
                     1.0, c.freq, 0.5, "-ar " + std::to_string(c.rate) + " -ac 2");
        ASSERT_FALSE(tone.empty());
        Play(tone);
        constexpr int kTicks = 4;
        for (int tick = 0; tick < kTicks; ++tick) {
            Tick();
        }

        const auto& log = AddonCallLog();
        ASSERT_EQ(log.size(), 2u * kTicks);
        const int expectedBin = static_cast<int>(std::lround(c.freq * 1024 / c.rate));
        for (size_t i = 0; i < log.size(); ++i) {
            SCOPED_TRACE(i);
            const RecordedCall& call = log[i];
            EXPECT_EQ(call.addon, i % 2 == 0 ? "second" : "first");
            EXPECT_EQ(call.call, "Render");
            EXPECT_EQ(call.info.freq, DWORD(c.rate));
            EXPECT_EQ(call.info.chans, 2u);
            EXPECT_EQ(call.info.flags & SAMPLE_FLOAT, 0u);
            EXPECT_EQ(call.info.ctype, CTYPE_STREAM_WAV);
            EXPECT_EQ(call.filename, tone);
            EXPECT_EQ(PeakBin(call.fft), expectedBin);
            EXPECT_GT(call.fft[expectedBin], 0.2f);
            // A sine of half full scale: levels and samples near 16384.
            EXPECT_NEAR(call.left, 16384u, 600u);
            EXPECT_NEAR(call.right, 16384u, 600u);
            EXPECT_NEAR(LoudestSample(call.samples), 16384, 400);
            if (i % 2 == 1) {  // both add-ons of one tick saw the same data
                const RecordedCall& before = log[i - 1];
                EXPECT_EQ(call.fft, before.fft);
                EXPECT_EQ(call.samples, before.samples);
                EXPECT_EQ(call.left, before.left);
            }
        }
        harness_.lib().StreamFree(stream_);
    }
}

TEST_F(AddonTickTest, NoAddonIsCalledWhilePausedStoppedEndedOrWithoutStream) {
    ASSERT_TRUE(initialised_);
    const auto renders = [] { return AddonCallLog().size(); };
    Play(MakeTone("addon-pause.wav", 1.0));
    Tick();
    ASSERT_EQ(renders(), 2u);

    // Paused: the stream stops where it is.
    harness_.lib().ChannelStop(stream_);
    harness_.Consume(882);
    for (int tick = 0; tick < 3; ++tick) {
        Tick();
    }
    EXPECT_EQ(renders(), 2u);
    harness_.lib().ChannelPlay(stream_, false);
    harness_.Consume(2205);
    Tick();
    EXPECT_EQ(renders(), 4u);

    // Stopped: back to the start, not playing.
    harness_.lib().ChannelStop(stream_);
    harness_.lib().ChannelSetPosition(stream_, 0, POS_BYTE);
    harness_.Consume(882);
    Tick();
    EXPECT_EQ(renders(), 4u);

    // Ended: a short file heard to its end.
    Play(MakeTone("addon-short.wav", 0.2));
    harness_.Consume(8820);
    Tick();
    EXPECT_EQ(renders(), 0u);

    stream_ = 0;
    Tick();
    EXPECT_EQ(renders(), 0u);
}

}  // namespace
}  // namespace tavo::testing

// Add-ons receive what the analyser tick fetched from the real audio library
// playing a real file: its channel information, the spectrum with the tone's
// peak in its bin, the samples about to be heard and the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

#include "addon_folder.h"
#include "addons/addon_host.h"
#include "audio/library_harness.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;

// What one analyser tick fetches, in the tick's own buffers.
struct TickData {
    CHANNELINFO info;
    std::array<float, addons::kRenderFftFloats> fft{};
    // Held as 32-bit words and handed to the host through std::as_bytes, which gives a span of
    // exactly kRenderSampleBytes bytes as long as that size is a multiple of 4.
    std::array<DWORD, addons::kRenderSampleBytes / 4> samples{};
    DWORD left = 0;
    DWORD right = 0;

    // One level word carries both channels, left in the low half and right in the high half:
    // 0x40004000 would be 16384 on each side. The 2048 bytes of samples are 512 stereo frames of
    // 16 bits, about 11.6 ms at 44100 Hz.
    void Fetch(AudioLibrary& library, HSTREAM stream) {
        const DWORD level = library.ChannelGetLevel(stream);
        left = level & 0xFFFF;
        right = level >> 16;
        library.ChannelGetData(stream, fft.data(), DATA_FFT1024);
        library.ChannelGetData(stream, samples.data(), 2048);
        library.ChannelGetInfo(stream, &info);
    }
};

// Of equal peaks the lowest bin wins; an empty spectrum gives 0.
int PeakBin(const std::vector<float>& fft) {
    return static_cast<int>(std::max_element(fft.begin(), fft.end()) - fft.begin());
}

TEST(AddonRenderTest, EveryAddonGetsEachTicksRealDataInLoadingOrder) {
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
        AddonFolder folder;
        // The file names run against the add-ons' own names, so "second" has to be called first in
        // every tick.
        folder.Install("a.so", "second");
        folder.Install("b.so", "first");
        addons::AddonHost host;
        host.LoadAddons(folder.Plugins(), 0);
        ASSERT_EQ(host.AddonCount(), 2);

        LibraryHarness h;
        ASSERT_TRUE(h.Init());
        const HSTREAM stream = h.lib().StreamCreateFile(false, tone, 0, 0, 0);
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(h.lib().ChannelPlay(stream, false));
        // Moves 0.1 s into the tone. Four ticks of 20 ms then end at 0.18 s, well inside the
        // one-second file, so the stream is still playing at the last tick.
        h.Consume(4410);
        AddonCallLog().clear();

        constexpr int kTicks = 4;
        std::vector<TickData> ticks(kTicks);
        for (TickData& tick : ticks) {
            ASSERT_TRUE(h.WaitForReady(2048));
            tick.Fetch(h.lib(), stream);
            host.RenderAddons(tick.info, tick.fft, std::as_bytes(std::span(tick.samples)),
                              tick.left, tick.right);
            h.Consume(882);  // 20 ms
        }

        const auto& log = AddonCallLog();
        ASSERT_EQ(log.size(), 2u * kTicks);
        // A bin is rate / 1024 Hz wide. 1000 Hz at 44100 gives 23.2, so bin 23; 3000 Hz at 48000
        // gives exactly 64.
        const int expectedBin = static_cast<int>(std::lround(c.freq * 1024 / c.rate));
        for (size_t i = 0; i < log.size(); ++i) {
            SCOPED_TRACE(i);
            const RecordedCall& call = log[i];
            // Two add-ons log one call each per tick, so entries 0 and 1 belong to tick 0 and
            // entries 6 and 7 to tick 3.
            const TickData& tick = ticks[i / 2];
            EXPECT_EQ(call.addon, i % 2 == 0 ? "second" : "first");
            EXPECT_EQ(call.call, "Render");
            EXPECT_EQ(call.info.freq, DWORD(c.rate));
            EXPECT_EQ(call.info.chans, 2u);
            // Without this flag the samples are 16-bit integers, which the search for the loudest
            // sample below relies on.
            EXPECT_EQ(call.info.flags & SAMPLE_FLOAT, 0u);
            EXPECT_EQ(call.info.ctype, CTYPE_STREAM_WAV);
            EXPECT_EQ(call.filename, tone);
            EXPECT_EQ(PeakBin(call.fft), expectedBin);
            EXPECT_GT(call.fft[expectedBin], 0.2f);
            EXPECT_EQ(std::memcmp(call.fft.data(), tick.fft.data(), TAVO_FFT_BINS * sizeof(float)),
                      0);
            EXPECT_EQ(std::memcmp(call.samples.data(), tick.samples.data(), TAVO_SAMPLE_FILLED), 0);
            // A 0.5 sine: levels near half of full scale, samples near +-16384.
            EXPECT_NEAR(call.left, 16384u, 600u);
            EXPECT_NEAR(call.right, 16384u, 600u);
            EXPECT_EQ(call.left, tick.left);
            EXPECT_EQ(call.right, tick.right);
            int16_t loudest = 0;
            // Steps through left and right samples alike. A block holds more than eleven periods
            // of either tone, so it always includes crests near 16384. The bytes are copied out
            // because a byte buffer may not be read as int16_t directly.
            for (size_t b = 0; b + 1 < call.samples.size(); b += 2) {
                int16_t v;
                std::memcpy(&v, &call.samples[b], 2);
                loudest = std::max<int16_t>(loudest, std::abs(v));
            }
            EXPECT_NEAR(loudest, 16384, 400);
        }
    }
}

}  // namespace
}  // namespace tavo::testing

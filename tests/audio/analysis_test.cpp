// Volume, master volume, the peaking equalizer, levels, spectrum and sample
// data, measured on what the library actually sends to its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "library_harness.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;

// Plays `path` and returns the RMS of the left channel of 0.2 s of output
// taken after 0.3 s, with `setup` applied to the stream before it starts.
template <class Setup>
double PlayedRms(const std::string& path, Setup setup, float master = 1.0f) {
    // Each call gets a library of its own, so no volume or effect carries over to the next
    // measurement. The checks are EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    LibraryHarness h;
    EXPECT_TRUE(h.Init());
    EXPECT_TRUE(h.lib().SetVolume(master));
    const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    EXPECT_NE(s, 0u);
    setup(h.lib(), s);
    h.lib().ChannelPlay(s, false);
    // At 44.1 kHz, 13230 frames are the 0.3 s skipped and 8820 the 0.2 s measured. The skip keeps
    // the start of the sound and the settling of filters out of the result.
    h.Consume(13230);
    return Rms(h.Consume(8820), 0);
}

TEST(AnalysisTest, StreamAndMasterVolumeScaleTheOutput) {
    const std::string tone = MakeTone("vol-1k.wav", 1.0, 1000, 0.5);
    const double full = PlayedRms(tone, [](AudioLibrary&, HSTREAM) {});
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354. The later checks divide by this
    // measured value, so a small error in the fixture or the decoding cancels out.
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);
    const double half = PlayedRms(
        tone, [](AudioLibrary& lib, HSTREAM s) { lib.ChannelSetAttribute(s, ATTRIB_VOL, 0.5f); });
    EXPECT_NEAR(half / full, 0.5, 0.01);
    const double master = PlayedRms(
        tone, [](AudioLibrary&, HSTREAM) {}, 0.25f);
    EXPECT_NEAR(master / full, 0.25, 0.01);
    // A negative volume is refused and leaves the level as it was.
    const double refused = PlayedRms(tone, [](AudioLibrary& lib, HSTREAM s) {
        lib.ChannelSetAttribute(s, ATTRIB_VOL, 0.5f);
        EXPECT_FALSE(lib.ChannelSetAttribute(s, ATTRIB_VOL, -1.0f));
        float volume = 0;
        EXPECT_TRUE(lib.ChannelGetAttribute(s, ATTRIB_VOL, &volume));
        EXPECT_FLOAT_EQ(volume, 0.5f);
    });
    EXPECT_NEAR(refused / full, 0.5, 0.01);
}

// Volumes set while nothing sounds hold from a stream's first frame on: the
// ramps only smooth changes made while it is heard.
TEST(AnalysisTest, VolumesSetBeforePlayHoldFromTheFirstFrame) {
    const std::string tone = MakeTone("vol-first.wav", 1.0, 1000, 0.8);
    struct Case {
        float master, stream;
    };
    // The three cases multiply to 0.25, so each should peak at 0.8 × 0.25 = 0.2, whether the cut
    // comes from the master, the stream or both.
    for (const Case c : {Case{0.25f, 1.0f}, Case{1.0f, 0.25f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << "master " << c.master << " stream " << c.stream);
        LibraryHarness h;
        ASSERT_TRUE(h.Init());
        // Let the mixer fill its ring with silence at the old master level.
        h.Consume(64);
        ASSERT_TRUE(h.lib().SetVolume(c.master));
        const HSTREAM s = h.lib().StreamCreateFile(false, tone, 0, 0, 0);
        ASSERT_NE(s, 0u);
        ASSERT_TRUE(h.lib().ChannelSetAttribute(s, ATTRIB_VOL, c.stream));
        ASSERT_TRUE(h.lib().ChannelPlay(s, false));
        const std::vector<float> heard = h.Consume(22050);
        ASSERT_EQ(heard.size(), 22050u * 2);
        // The peak is used instead of the RMS because a short ramp down from full volume would
        // nearly vanish in an average over half a second, but shows at once as a sample well above
        // 0.2.
        double peak = 0;
        for (float v : heard)
            peak = std::max(peak, double(std::fabs(v)));
        EXPECT_NEAR(peak, 0.8 * c.master * c.stream, 0.005);
    }
}

TEST(AnalysisTest, PeakingBandBoostsItsFrequencyOnly) {
    auto boost1k = [](AudioLibrary& lib, HSTREAM s) {
        const HFX fx = lib.ChannelSetFX(s, FX_BFX_PEAKEQ, 0);
        // ASSERT inside the lambda leaves the lambda alone; PlayedRms goes on and still returns a
        // measurement.
        ASSERT_NE(fx, 0u);
        BFX_PEAKEQ band;
        band.lBand = 4;
        band.fBandwidth = 2.5f;
        band.fCenter = 1000;
        band.fGain = 12;
        ASSERT_TRUE(lib.FXSetParameters(fx, &band));
        BFX_PEAKEQ back;
        // The band number is an input to the read: it selects which band is returned.
        back.lBand = 4;
        ASSERT_TRUE(lib.FXGetParameters(fx, &back));
        EXPECT_EQ(back.fGain, 12.0f);
        EXPECT_EQ(back.fCenter, 1000.0f);
    };
    const std::string at1k = MakeTone("eq-1k.wav", 1.0, 1000, 0.1);
    const std::string at100 = MakeTone("eq-100.wav", 1.0, 100, 0.1);
    const auto flat = [](AudioLibrary&, HSTREAM) {};
    // 12 dB is a factor of 10^(12/20), about 3.98. The tone's amplitude of 0.1 becomes about 0.4,
    // well below full scale, so clipping cannot flatten the result.
    EXPECT_NEAR(PlayedRms(at1k, boost1k) / PlayedRms(at1k, flat), 3.98, 0.3);
    // The wider tolerance leaves room for the little that a band centred at 1000 Hz still does at
    // 100 Hz.
    EXPECT_NEAR(PlayedRms(at100, boost1k) / PlayedRms(at100, flat), 1.0, 0.15);
}

TEST(AnalysisTest, LevelSpectrumAndDataDescribeWhatIsHeard) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s =
        h.lib().StreamCreateFile(false, MakeTone("full-1k.wav", 1.0, 1000, 0.999), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(h.lib().ChannelGetLevel(s), 0u);  // not playing yet
    h.lib().ChannelPlay(s, false);
    // A quarter of a second is played first, so that levels, spectrum and samples all come from
    // the steady tone.
    h.Consume(11025);
    const DWORD level = h.lib().ChannelGetLevel(s);
    // The level packs one 16-bit peak per side. An amplitude of 0.999 gives about 32735, within
    // the 400 allowed around 32768.
    EXPECT_NEAR(double(level & 0xFFFF), 32768, 400);
    EXPECT_NEAR(double(level >> 16), 32768, 400);

    std::vector<float> fft(512);
    // A 1024-point transform yields 512 floats, and the return value counts bytes, not bins.
    EXPECT_EQ(h.lib().ChannelGetData(s, fft.data(), DATA_FFT1024), 512 * sizeof(float));
    const auto peak = std::max_element(fft.begin(), fft.end());
    // Bins are 44100 / 1024, about 43 Hz, wide, so 1000 Hz lies at 23.2.
    EXPECT_NEAR(double(peak - fft.begin()), 23, 1);
    EXPECT_NEAR(*peak, 1.0, 0.2);

    std::vector<int16_t> samples(1024);
    EXPECT_EQ(h.lib().ChannelGetData(s, samples.data(), 2048), 2048u);
    const auto loudest = std::max_element(samples.begin(), samples.end());
    // 2048 bytes are 512 stereo frames, over eleven periods of the tone, so a crest near 32735
    // must be among them wherever the block starts.
    EXPECT_GT(*loudest, 32000);
}

TEST(AnalysisTest, LevelGivesTheLeftSideInTheLowWord) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const std::string path =
        MakeTone("sides-1k.wav", 1.0, 1000, 0.8, "-af 'pan=stereo|c0=c0|c1=0.25*c1'");
    ASSERT_FALSE(path.empty());
    const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    h.Consume(11025);
    const DWORD level = h.lib().ChannelGetLevel(s);
    // Left is 0.8 × 32768, about 26214. The filter cuts the right side to a quarter of that, about
    // 6554, so swapped words would miss both values by far.
    EXPECT_NEAR(double(level & 0xFFFF), 0.8 * 32768, 400);
    EXPECT_NEAR(double(level >> 16), 0.2 * 32768, 400);
}

// ChannelGetData(2048) gives the frames about to be heard, in the stream's
// own sample format and channel count.
TEST(AnalysisTest, SampleDataIsWhatIsHeardNextInTheStreamsFormat) {
    struct Case {
        const char* name;
        const char* extra;
        DWORD flags;
        int channels;
    };
    for (const Case c :
         {Case{"data-stereo.wav", "", 0, 2}, Case{"data-stereo.wav", "", SAMPLE_FLOAT, 2},
          Case{"data-mono.wav", "-ac 1", 0, 1}, Case{"data-mono.wav", "-ac 1", SAMPLE_FLOAT, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.name << " flags " << c.flags);
        LibraryHarness h;
        ASSERT_TRUE(h.Init());
        // A steady tone repeats itself and could match at a wrong offset; a chirp keeps changing,
        // so the data has to come from the right place.
        const std::string path = MakeChirp(c.name, 1.0, c.extra);
        ASSERT_FALSE(path.empty());
        const HSTREAM s = h.lib().StreamCreateFile(false, path, 0, 0, c.flags);
        ASSERT_NE(s, 0u);
        ASSERT_TRUE(h.lib().ChannelPlay(s, false));
        h.Consume(11025);
        // Data can only come from what the mixer has decoded ahead.
        ASSERT_TRUE(h.WaitForReady(2048));
        std::vector<char> data(2048);
        // Asked for before the frames are consumed: the call must look ahead without moving the
        // stream, or the next Consume would return later frames than these.
        ASSERT_EQ(h.lib().ChannelGetData(s, data.data(), 2048), 2048u);
        const bool isFloat = c.flags == SAMPLE_FLOAT;
        // The same 2048 bytes cover a different time in each format: 512 frames of 16-bit stereo,
        // 256 of float stereo, 1024 of 16-bit mono, 512 of float mono.
        const size_t frames = 2048 / ((isFloat ? 4 : 2) * size_t(c.channels));
        const std::vector<float> heard = h.Consume(frames);
        ASSERT_EQ(heard.size(), frames * 2);
        double worst = 0;
        for (size_t i = 0; i < frames; ++i) {
            // The output is stereo even for a mono stream, so its frames lie two floats apart in
            // `heard`; a mono stream is compared with the left side.
            for (int ch = 0; ch < c.channels; ++ch) {
                const size_t at = i * size_t(c.channels) + size_t(ch);
                float value;
                if (isFloat) {
                    // Copied out because a char buffer may not be read directly as a float or
                    // int16_t.
                    std::memcpy(&value, data.data() + at * 4, 4);
                } else {
                    int16_t sample;
                    std::memcpy(&sample, data.data() + at * 2, 2);
                    value = float(sample) / 32768.0f;
                }
                worst = std::max(worst, double(std::fabs(value - heard[i * 2 + size_t(ch)])));
            }
        }
        // Float data must match almost exactly, while 16-bit data may be off by one step of
        // 1/32768.
        EXPECT_LE(worst, isFloat ? 1e-6 : 1.0 / 32768);
        EXPECT_GT(Rms(heard, 0), 0.3);  // a real signal, not two silences
    }
}

// A length beyond what the stream keeps gives what it keeps, never more.
TEST(AnalysisTest, SampleDataOfAHugeLengthIsBoundedByTheHistory) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, MakeTone("huge-data.wav", 1.0), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    h.Consume(4410);
    std::vector<char> buffer(44100 * 4);  // one second of 16-bit stereo
    // The length asked for is far beyond the 176400 bytes of the buffer, so the library's own
    // limit is what keeps the write inside it. One second must therefore stay more than a stream
    // keeps.
    const DWORD got = h.lib().ChannelGetData(s, buffer.data(), 0x3FFFFFFF);
    EXPECT_GT(got, 0u);
    EXPECT_LE(got, buffer.size());
}

TEST(AnalysisTest, AFileThatCannotBeOpenedSaysWhyOnStandardError) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    struct Case {
        std::string path;
        const char* reason;
    };
    // A missing file must give the system's own wording. For the noise, which exists but is not
    // audio, any reason will do, so just the separator is looked for.
    for (const Case& c : {Case{FixtureDir() + "/missing.ogg", "No such file or directory"},
                          Case{WriteBytes("noise.ogg", std::string(3000, 'x')), ": "}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(h.lib().StreamCreateFile(false, c.path, 0, 0, 0), 0u);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // rfind with position 0 can match at the very start alone, which makes this a starts-with
        // test: nothing else may be printed before the message.
        EXPECT_EQ(said.rfind("tavo: cannot open " + c.path + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

TEST(AnalysisTest, BadFilesGiveNoStreamOrPlayWhatDecodes) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    // The bytes follow from their index, so each run feeds the decoder the same garbage.
    std::string garbage(20000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) ^ (i >> 3));
    EXPECT_EQ(h.lib().StreamCreateFile(false, WriteBytes("empty.mp3", ""), 0, 0, 0), 0u);
    EXPECT_EQ(h.lib().StreamCreateFile(false, WriteBytes("text.mp3", "not audio at all"), 0, 0, 0),
              0u);
    EXPECT_EQ(h.lib().StreamCreateFile(false, WriteBytes("garbage.ogg", garbage), 0, 0, 0), 0u);
    EXPECT_EQ(h.lib().StreamCreateFile(false, FixtureDir() + "/missing.mp3", 0, 0, 0), 0u);

    // The first half of a file: what decodes plays, and the stream then ends.
    const std::string whole = MakeTone("whole.mp3", 2.0);
    std::string bytes;
    {
        FILE* f = std::fopen(whole.c_str(), "rb");
        ASSERT_TRUE(f);
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    const HSTREAM s = h.lib().StreamCreateFile(
        false, WriteBytes("truncated.mp3", bytes.substr(0, bytes.size() / 2)), 0, 0, 0);
    ASSERT_NE(s, 0u);
    h.lib().ChannelPlay(s, false);
    // Two seconds and some more are enough for the whole file, and so for half of it.
    h.Consume(44100 * 2 + 8192);
    // A bounded wait: a stream that never ends makes the check below fail instead of hanging the
    // test.
    for (int i = 0; i < 100 && h.lib().ChannelIsActive(s) == ACTIVE_PLAYING; ++i)
        h.Consume(1024);
    EXPECT_EQ(h.lib().ChannelIsActive(s), ACTIVE_STOPPED);
    // The cut must not leave the position short of the length the library reports.
    EXPECT_EQ(h.lib().ChannelGetPosition(s, POS_BYTE), h.lib().ChannelGetLength(s, POS_BYTE));
}

// The analyser asks for levels and data many times a second while the mixer
// works ahead: no block of the stream may be lost to those calls.
TEST(AnalysisTest, AnalysisCallsWhilePlayingLoseNoFrames) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreateFile(false, MakeTone("busy-1k.wav", 6.0), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(h.lib().ChannelPlay(s, false));
    h.Consume(4096);
    const QWORD before = h.lib().ChannelGetPosition(s, POS_BYTE);
    std::atomic<bool> done{false};
    // Nothing between the start of this thread and its join may return early, so the checks in
    // between wait: destroying a std::thread that is still joinable ends the process.
    std::thread analyser([&] {
        std::vector<float> fft(512);
        std::vector<char> samples(2048);
        while (!done) {
            h.lib().ChannelIsActive(s);
            h.lib().ChannelGetLevel(s);
            h.lib().ChannelGetData(s, fft.data(), DATA_FFT1024);
            h.lib().ChannelGetData(s, samples.data(), 2048);
            h.lib().ChannelGetPosition(s, POS_BYTE);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    size_t consumed = 0;
    // 200 × 1024 frames are about 4.6 s, which together with the first 4096 stay inside the 6 s
    // tone, so the stream cannot run out during the count.
    for (int i = 0; i < 200; ++i)
        consumed += h.Consume(1024).size() / 2;
    // Set before the join, or the analyser would loop for ever. Joining also ends its calls before
    // its buffers and the library go away.
    done = true;
    analyser.join();
    EXPECT_EQ(consumed, 200u * 1024);
    // A frame of 16-bit stereo is 4 bytes, so the position must advance by 204800 × 4 = 819200
    // bytes, exactly what was heard.
    EXPECT_EQ(h.lib().ChannelGetPosition(s, POS_BYTE) - before, QWORD(consumed) * 4);
}

TEST(AnalysisTest, PathsWithSpacesAndCyrillicLettersOpen) {
    LibraryHarness h;
    ASSERT_TRUE(h.Init());
    const std::string path = MakeTone("Моя песня 1.ogg", 0.5);
    // Separates a fixture that could not be made from a path the library refuses.
    ASSERT_FALSE(path.empty());
    EXPECT_NE(h.lib().StreamCreateFile(false, path, 0, 0, 0), 0u);
}

TEST(AnalysisTest, FloatStreamsOnlyAfterInit) {
    LibraryHarness h;
    // Streams need Init first, but the version and the configuration must work without it. The
    // calls up to Init therefore have to stay in this order.
    EXPECT_EQ(h.lib().StreamCreate(44100, 2, SAMPLE_FLOAT, nullptr, nullptr), 0u);
    EXPECT_EQ(h.lib().GetVersion() >> 16, 0x0204u);
    EXPECT_TRUE(h.lib().SetConfig(CONFIG_FLOATDSP, 1));
    ASSERT_TRUE(h.Init());
    const HSTREAM s = h.lib().StreamCreate(44100, 2, SAMPLE_FLOAT, nullptr, nullptr);
    EXPECT_NE(s, 0u);
    EXPECT_TRUE(h.lib().StreamFree(s));
}

}  // namespace
}  // namespace tavo::testing

// The library on SDL's own drivers: the dummy driver paces in real time, the
// disk driver writes what it was sent to SDL_DISKAUDIOFILE.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "audio/create_audio_library.h"
#include "audio/dsp/edge_ramp.h"
#include "audio/output_sdl.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using namespace tavo::audio;
using namespace std::chrono_literals;

TEST(DeviceTest, PositionAdvancesWithRealTimeOnDevicesZeroAndOne) {
    const std::pair<int, DWORD> cases[] = {{0, 44100}, {1, 44100}, {1, 48000}};
    for (const auto& [device, rate] : cases) {
        SCOPED_TRACE(::testing::Message() << "device " << device << " at " << rate << " Hz");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto lib = CreateAudioLibrary();
        ASSERT_TRUE(lib->Init(device, rate, 0, nullptr));
        EXPECT_TRUE(lib->Start());
        const HSTREAM s = lib->StreamCreateFile(false, MakeTone("realtime.mp3", 3.0), 0, 0, 0);
        ASSERT_NE(s, 0u);
        ASSERT_TRUE(lib->ChannelPlay(s, false));
        std::this_thread::sleep_for(200ms);
        const double t1 = lib->ChannelBytes2Seconds(s, lib->ChannelGetPosition(s, POS_BYTE));
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(500ms);
        const double t2 = lib->ChannelBytes2Seconds(s, lib->ChannelGetPosition(s, POS_BYTE));
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NEAR(t2 - t1, real, 0.1);
        EXPECT_GE(lib->GetCPU(), 0.0f);
        // Stopped, with nothing to mix for a while, then played on.
        ASSERT_TRUE(lib->ChannelStop(s));
        const QWORD stopped = lib->ChannelGetPosition(s, POS_BYTE);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(lib->ChannelGetPosition(s, POS_BYTE), stopped);
        ASSERT_TRUE(lib->ChannelPlay(s, false));
        const auto resumed = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(300ms);
        const double t3 = lib->ChannelBytes2Seconds(s, lib->ChannelGetPosition(s, POS_BYTE));
        const double since =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - resumed).count();
        EXPECT_NEAR(t3 - lib->ChannelBytes2Seconds(s, stopped), since, 0.1);
        EXPECT_TRUE(lib->Free());
    }
}

// The analysers and the time display read the heard position many times per
// device buffer: it moves on with the clock, never by a whole buffer at once.
TEST(DeviceTest, HeardPositionMovesWithTheClockThroughEachDeviceBuffer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto lib = CreateAudioLibrary();
    ASSERT_TRUE(lib->Init(1, 44100, 0, nullptr));
    const HSTREAM s = lib->StreamCreateFile(false, MakeTone("clock.wav", 3.0), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(lib->ChannelPlay(s, false));
    std::this_thread::sleep_for(200ms);
    using Clock = std::chrono::steady_clock;
    const int64_t slack = 44100 * 5 / 1000;  // the dummy device's rounding of its period
    int64_t last = int64_t(lib->ChannelGetPosition(s, POS_BYTE) / 4);
    const int64_t first = last;
    auto lastAt = Clock::now();
    int64_t worstLead = INT64_MIN;
    for (int i = 0; i < 60; ++i) {
        std::this_thread::sleep_for(2ms);
        const int64_t now = int64_t(lib->ChannelGetPosition(s, POS_BYTE) / 4);
        const auto at = Clock::now();
        ASSERT_GE(now, last);
        const int64_t clock =
            std::chrono::duration_cast<std::chrono::microseconds>(at - lastAt).count() * 44100 /
            1'000'000;
        worstLead = std::max(worstLead, (now - last) - clock);
        last = now;
        lastAt = at;
    }
    EXPECT_GT(last, first);
    EXPECT_LE(worstLead, slack);
    EXPECT_TRUE(lib->Free());
}

TEST(DeviceTest, RecordsNothingAndNamesAMissingOutput) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto lib = CreateAudioLibrary();
    EXPECT_FALSE(lib->RecordInit(-1));               // no capture device is ever opened
    EXPECT_FALSE(lib->Init(99, 44100, 0, nullptr));  // no such device
    EXPECT_NE(lib->ErrorText().find("No audio output number 99"), std::string::npos)
        << lib->ErrorText();
    EXPECT_FALSE(lib->Start());
    EXPECT_FALSE(lib->ErrorText().empty());
}

TEST(DeviceTest, AnOutputThatCannotStartSaysWhyOnStandardError) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto lib = CreateAudioLibrary();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(lib->Init(1, 44100, 0, nullptr));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tavo: no audio: "), std::string::npos) << said;
    EXPECT_GT(said.size(), std::string("tavo: no audio: \n").size());  // SDL's own reason
    // The same cause, naming the driver tried, for the player's box.
    EXPECT_NE(lib->ErrorText().find("no-such-driver: "), std::string::npos) << lib->ErrorText();
}

// No sound server and no sound card: the reason names each driver tried and
// its answer, and ALSA's own complaints stay off the terminal.
TEST(DeviceTest, NoServerAndNoCardSayWhatWasTriedWithoutAlsaNoise) {
    const std::string config =
        WriteBytes("no-card-asound.conf", "pcm.!default { type hw card 99 }\n");
    ASSERT_FALSE(config.empty());
    setenv("SDL_AUDIODRIVER", "pulseaudio,alsa", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/tavo-test-socket", 1);
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    auto lib = CreateAudioLibrary();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(lib->Init(1, 44100, 0, nullptr));
    EXPECT_FALSE(lib->Start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string why = lib->ErrorText();
    unsetenv("PULSE_SERVER");
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(why.find("pulseaudio: "), std::string::npos) << why;
    EXPECT_NE(why.find("alsa: "), std::string::npos) << why;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    // One line of the library's own, not one per driver or per attempt.
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The float stereo output the disk driver wrote, interleaved.
std::vector<float> RecordedSamples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Peak of recorded 44.1 kHz stereo output after skip seconds.
double OutputPeak(const std::vector<float>& samples, double skip) {
    double peak = 0;
    for (size_t i = size_t(skip * 44100 * 2); i < samples.size(); ++i)
        peak = std::max(peak, double(std::fabs(samples[i])));
    return peak;
}

TEST(DeviceTest, VolumesScaleWhatReachesTheDevice) {
    const std::string tone = MakeTone("disk-1k.wav", 2.0, 1000, 0.8);
    double peaks[2];
    for (int i = 0; i < 2; ++i) {
        const std::string file = FixtureDir() + "/disk-out-" + std::to_string(i) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        auto lib = CreateAudioLibrary();
        ASSERT_TRUE(lib->Init(1, 44100, 0, nullptr));
        ASSERT_TRUE(lib->SetVolume(i == 0 ? 1.0f : 0.5f));
        const HSTREAM s = lib->StreamCreateFile(false, tone, 0, 0, 0);
        ASSERT_NE(s, 0u);
        lib->ChannelSetAttribute(s, ATTRIB_VOL, i == 0 ? 1.0f : 0.5f);
        lib->ChannelPlay(s, false);
        std::this_thread::sleep_for(600ms);
        lib->Free();
        peaks[i] = OutputPeak(RecordedSamples(file), 0.1);
    }
    EXPECT_NEAR(peaks[0], 0.8, 0.02);
    EXPECT_NEAR(peaks[1] / peaks[0], 0.25, 0.02);
}

// A stop is heard from the next device buffer: what sounds after the position
// heard when Stop is called is at most that buffer and the stop's fall.
TEST(DeviceTest, AStopIsHeardWithinOneDeviceBuffer) {
    const std::string tone = MakeTone("disk-stop.wav", 3.0, 440, 0.8);
    const std::string file = FixtureDir() + "/disk-stop-out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto lib = CreateAudioLibrary();
    ASSERT_TRUE(lib->Init(1, 44100, 0, nullptr));
    const HSTREAM s = lib->StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(lib->ChannelPlay(s, false));
    std::this_thread::sleep_for(400ms);
    const int64_t heardAtStop = int64_t(lib->ChannelGetPosition(s, POS_BYTE) / 4);
    ASSERT_TRUE(lib->ChannelStop(s));
    std::this_thread::sleep_for(300ms);
    lib->Free();

    const std::vector<float> samples = RecordedSamples(file);
    const size_t frames = samples.size() / 2;
    auto sounds = [&](size_t frame) { return std::fabs(samples[2 * frame]) > 1e-4f; };
    size_t first = 0;
    while (first < frames && !sounds(first))
        ++first;
    size_t end = frames;
    while (end > first && !sounds(end - 1))
        --end;
    ASSERT_LT(first, end);
    // The tone's first sample is 0: its first frame lies one before the first heard.
    const int64_t played = int64_t(end - first) + 1;
    EXPECT_GT(heardAtStop, 44100 / 10);
    EXPECT_LE(played - heardAtStop,
              OutputSdl::PeriodFrames(44100) + int64_t(dsp::EdgeRamp(44100).Frames()) + 1);
}

// The player's close fades its sound to silence, 1 % every 10 ms, then frees
// the library: the end of that fade is heard, not cut off, whether the
// master volume or the stream's own volume fades.
struct EndCase {
    const char* name;
    bool fade;         // lowered to 0 by 1 % every 10 ms first
    bool master;       // the master volume fades, else the stream's own
    bool stopAndFree;  // the stream is stopped and freed before Free, as a player ends
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class FadeBeforeFreeTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(FadeBeforeFreeTest, IsHeardToItsEnd) {
    const EndCase c = GetParam();
    const std::string tone = MakeTone("disk-fade.wav", 3.0, 440, 0.8);
    const std::string file = FixtureDir() + "/disk-fade-out-" + c.name + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto lib = CreateAudioLibrary();
    ASSERT_TRUE(lib->Init(1, 44100, 0, nullptr));
    const HSTREAM s = lib->StreamCreateFile(false, tone, 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(lib->ChannelPlay(s, false));
    std::this_thread::sleep_for(c.fade ? 200ms : 1200ms);
    for (int level = 99; c.fade && level >= 0; --level) {
        if (c.master)
            ASSERT_TRUE(lib->SetVolume(float(level) / 100.0f));
        else
            ASSERT_TRUE(lib->ChannelSetAttribute(s, ATTRIB_VOL, float(level) / 100.0f));
        std::this_thread::sleep_for(10ms);
    }
    if (c.stopAndFree) {
        ASSERT_TRUE(lib->ChannelStop(s));
        ASSERT_TRUE(lib->StreamFree(s));
    }
    lib->Free();
    const std::vector<float> samples = RecordedSamples(file);
    ASSERT_GT(samples.size(), 44100u * 2);
    // The tone was heard, and the recording's last 10 ms are below -60 dB.
    EXPECT_GT(OutputPeak(samples, 0.1), 0.7);
    double tail = 0;
    for (size_t i = samples.size() - 441 * 2; i < samples.size(); ++i)
        tail = std::max(tail, double(std::fabs(samples[i])));
    EXPECT_LT(tail, 0.001);
    if (!c.fade) {
        // At once to the ear: the tone sounds to within a few device buffers
        // of the end, and falls from there over the edge ramp, not in a step.
        size_t lastLoud = samples.size();
        while (lastLoud > 0 && std::fabs(samples[lastLoud - 1]) < 0.3f)
            --lastLoud;
        EXPECT_GT(lastLoud + 44100 / 5 * 2, samples.size());
        double step = 0;
        for (size_t i = lastLoud; i < samples.size(); ++i)
            step = std::max(step, double(std::fabs(samples[i] - samples[i - 2])));
        EXPECT_LT(step, 0.1) << "the end cut the tone mid-waveform";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, FadeBeforeFreeTest,
                         ::testing::Values(EndCase{"Master", true, true, false},
                                           EndCase{"Stream", true, false, false},
                                           EndCase{"StreamThenStopAndFree", true, false, true},
                                           EndCase{"AtOnce", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavo::testing

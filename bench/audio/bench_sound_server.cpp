// The audio library as a sound server's client, on a private PulseAudio
// daemon with a null sink whose monitor parec records (its own latency, up
// to 20 ms, is in every figure):
//   server_play_to_sound_ms     ChannelPlay of a stopped player (its output
//                               closed while idle) to the tone on the sink
//   server_pause_to_silence_ms  ChannelStop to silence on the sink
//   server_recover_ms           daemon restarted and answering to the
//                               player's stream running on its sink again
//   stopped_audio_wakeups_per_s wake-ups of the library's threads, stopped
// Each a median of 5 rounds.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/create_audio_library.h"
#include "audio/device_keeper.h"
#include "bench_process.h"
#include "support/audio_fixtures.h"
#include "support/sound_server.h"

using namespace tavo::audio;
using namespace tavo::testing;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

using tavo::bench::OtherThreadsSwitches;

constexpr double kSoundRms = 0.05;
constexpr double kSilentRms = 0.001;
constexpr size_t kWindow = 441;  // 10 ms

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Watches the recording until a 10 ms window is loud (`loud`) or quiet, and
// returns when that window was recorded: the time it was read, less what
// was recorded after it. Clock::time_point{} after `limit`.
Clock::time_point WhenRecorded(const MonitorRecorder& recorder, bool loud, size_t fromFrame,
                               std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        const std::vector<float> got = recorder.SoFar();
        const auto readAt = Clock::now();
        const size_t frames = got.size() / 2;
        for (size_t at = fromFrame; at + kWindow <= frames; at += kWindow / 4) {
            const double rms = StereoRms(got, at, kWindow);
            if (loud ? rms > kSoundRms : rms < kSilentRms)
                return readAt - std::chrono::microseconds(int64_t(frames - at) * 1'000'000 / 44100);
        }
        std::this_thread::sleep_for(2ms);
    }
    return {};
}

size_t RecordedFrames(const MonitorRecorder& recorder) {
    return recorder.SoFar().size() / 2;
}

}  // namespace

int main() {
    SoundServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "# no PulseAudio daemon: %s\n", server.Why().c_str());
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    const std::string tone = MakeTone("bench-server-tone.mp3", 30.0, 440, 0.5);
    auto lib = CreateAudioLibrary();
    if (tone.empty() || !lib->Init(1, 44100, 0, nullptr)) {
        std::fprintf(stderr, "# no output: %s\n", lib->ErrorText().c_str());
        return 1;
    }
    const HSTREAM s = lib->StreamCreateFile(false, tone, 0, 0, 0);
    const auto idle = DeviceKeeper::kIdleClose + 500ms;

    std::vector<double> play, pause, recover, wakeups;
    for (int round = 0; round < 5; ++round) {
        auto recorder = std::make_unique<MonitorRecorder>(server);
        std::this_thread::sleep_for(idle + DeviceKeeper::kWatch);  // the output closes
        size_t from = RecordedFrames(*recorder);
        const auto played = Clock::now();
        lib->ChannelPlay(s, false);
        const auto sounded = WhenRecorded(*recorder, true, from, 3000ms);
        if (sounded != Clock::time_point{})
            play.push_back(Ms(sounded - played));
        std::this_thread::sleep_for(500ms);

        from = RecordedFrames(*recorder);
        const auto stopped = Clock::now();
        lib->ChannelStop(s);
        const auto silent = WhenRecorded(*recorder, false, from, 3000ms);
        if (silent != Clock::time_point{})
            pause.push_back(Ms(silent - stopped));

        std::this_thread::sleep_for(idle + DeviceKeeper::kWatch);
        const long switches0 = OtherThreadsSwitches();
        const auto wall0 = Clock::now();
        std::this_thread::sleep_for(2s);
        wakeups.push_back(double(OtherThreadsSwitches() - switches0) /
                          std::chrono::duration<double>(Clock::now() - wall0).count());

        lib->ChannelPlay(s, false);
        std::this_thread::sleep_for(500ms);
        recorder.reset();
        server.Kill();
        std::this_thread::sleep_for(500ms);
        if (!server.Start())
            break;
        // A recorder started now records nothing for a second or two (parec
        // on a daemon just started), so the sound's return is read from the
        // daemon: the player's stream is there and its sink runs.
        const auto back = Clock::now();
        while (Clock::now() - back < 5s) {
            if (server.ListShort("sink-inputs").size() == 1 &&
                server.Pactl("list short sinks").find("RUNNING") != std::string::npos) {
                recover.push_back(Ms(Clock::now() - back));
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        lib->ChannelStop(s);
    }
    lib->Free();
    std::printf("server_play_to_sound_ms: %.1f\n", Median(play));
    std::printf("server_pause_to_silence_ms: %.1f\n", Median(pause));
    std::printf("server_recover_ms: %.1f\n", Median(recover));
    std::printf("stopped_audio_wakeups_per_s: %.1f\n", Median(wakeups));
    return 0;
}

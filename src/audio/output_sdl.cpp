#include "audio/output_sdl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/mixer.h"
#include "audio/sdl_audio_diagnosis.h"

namespace tavo::audio {

namespace {
// What a desktop's mixer shows for the player's streams. The icon is not
// among SDL's hints: the sound server's client library takes it from the
// environment when SDL connects (unless the user set properties there).
void NameTheStreams() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Tavo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tavo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "music");
    setenv("PULSE_PROP", "application.icon_name='tavo'", 0);
}

// SDL would otherwise catch SIGINT and SIGTERM for an event queue that the
// library never reads, and the process could not be ended by a signal.
bool InitAudioSubsystem(std::string* why = nullptr) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    NameTheStreams();
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    const std::string cause = DiagnoseSdlAudio();
    std::fprintf(stderr, "tavo: no audio: %s\n", cause.c_str());
    if (why)
        *why = "No audio output: " + cause + ".";
    return false;
}

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

int OutputSdl::PeriodFrames(int rate) {
    const int64_t longest = int64_t(rate) * kPeriodMilliseconds / 1000;
    int frames = Mixer::kBlockFrames;
    while (frames * 2 <= longest && frames < 32768)
        frames *= 2;
    return frames;
}

OutputSdl::~OutputSdl() {
    Close();
}

bool OutputSdl::Open(SampleRing& ring, int rate) {
    Close();
    why_.clear();
    if (!InitAudioSubsystem(&why_))
        return false;
    subsystem_ = true;
    const char* name = nullptr;
    if (device_ >= 2) {
        name = SDL_GetAudioDeviceName(device_ - 2, 0);
        if (!name) {
            why_ = "No audio output number " + std::to_string(device_) + ": " +
                   std::string(SDL_GetCurrentAudioDriver()) + " lists " +
                   std::to_string(SDL_GetNumAudioDevices(0)) + " outputs.";
            Close();
            return false;
        }
    }
    ring_ = &ring;
    rate_ = rate;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(ring.Channels());
    want.samples = Uint16(PeriodFrames(rate));
    want.callback = &OutputSdl::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME,
                streamName_.empty() ? "Tavo" : streamName_.c_str());
    id_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (id_ == 0) {
        const std::string driver = SDL_GetCurrentAudioDriver();
        const std::string error = SDL_GetError();
        // The driver SDL settled on is only the last it tried: what the
        // others said matters as much (no sound server, then no ALSA card).
        Close();
        why_ = "Cannot open the audio output (" + driver + ": " + error + "); " +
               DiagnoseSdlAudio() + ".";
        std::fprintf(stderr, "tavo: cannot open the audio output: %s\n", why_.c_str());
        return false;
    }
    latency_ = have.samples;
    handOverSeq_.store(0, std::memory_order_relaxed);
    handOverRead_.store(ring.FramesRead(), std::memory_order_relaxed);
    handOverAt_.store(0, std::memory_order_relaxed);
    return true;
}

bool OutputSdl::Start() {
    if (id_ == 0)
        return false;
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void OutputSdl::Close() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void OutputSdl::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<OutputSdl*>(self);
    SampleRing& ring = *out->ring_;
    const size_t channels = size_t(ring.Channels());
    const size_t frames = size_t(bytes) / (channels * sizeof(float));
    float* samples = reinterpret_cast<float*>(stream);
    size_t got = 0;
    while (got < frames) {
        const size_t wanted = std::min(frames - got, ring.CapacityFrames());
        if (out->filler_)
            out->filler_->FillFor(wanted);
        const size_t n = ring.Read(samples + got * channels, wanted);
        got += n;
        if (n < wanted)
            break;
    }
    if (got < frames)
        std::memset(samples + got * channels, 0, (frames - got) * channels * sizeof(float));
    out->HandOver(ring.FramesRead());
}

void OutputSdl::HandOver(int64_t read) {
    const uint32_t seq = handOverSeq_.load(std::memory_order_relaxed);
    handOverSeq_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    handOverRead_.store(read, std::memory_order_relaxed);
    handOverAt_.store(SteadyNanoseconds(), std::memory_order_relaxed);
    handOverSeq_.store(seq + 2, std::memory_order_release);
}

int64_t OutputSdl::HeardFrame(const SampleRing&) const {
    int64_t read = 0;
    int64_t at = 0;
    for (;;) {
        const uint32_t before = handOverSeq_.load(std::memory_order_acquire);
        read = handOverRead_.load(std::memory_order_relaxed);
        at = handOverAt_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && handOverSeq_.load(std::memory_order_relaxed) == before)
            break;
    }
    if (at == 0)  // nothing handed over yet
        return read - latency_;
    // Clamped before scaling, so that a device stalled for days cannot overflow.
    const int64_t elapsed = std::clamp<int64_t>(SteadyNanoseconds() - at, 0, 1'000'000'000);
    const int64_t played = elapsed * rate_ / 1'000'000'000;
    return read - latency_ + std::min(played, latency_);
}

}  // namespace tavo::audio

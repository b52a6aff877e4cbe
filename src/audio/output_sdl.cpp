#include "audio/output_sdl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/mixer.h"
#include "audio/sdl_audio_diagnosis.h"

namespace tavo::audio {

namespace {
// What a desktop's mixer shows for the player's streams. SDL 2.26 passes the
// role to PipeWire only and the icon to no server: PulseAudio's client
// library takes both from the environment when SDL connects, for every
// stream of the connection (unless the user set properties there).
void NameTheStreams() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Tavo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tavo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "music");
    setenv("PULSE_PROP", "application.icon_name='tavo' media.role='music'", 0);
}

// SDL would otherwise catch SIGINT and SIGTERM for an event queue that the
// library never reads, and the process could not be ended by a signal.
bool InitAudioSubsystem(std::string& why, std::string& printed) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    NameTheStreams();
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    const std::string cause = DiagnoseSdlAudio();
    // Said once: a lost server is retried several times a second.
    if (cause != printed)
        std::fprintf(stderr, "tavo: no audio: %s\n", cause.c_str());
    printed = cause;
    why = "No audio output: " + cause + ".";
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
    // At 44100 Hz the limit is 2205 frames, so doubling stops at 2048. The second bound keeps the
    // result at 32768 or less, as SDL's 16-bit sample count would wrap at 65536.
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
    if (!InitAudioSubsystem(why_, printed_))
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
        // The driver SDL settled on is only the last it could start: what the
        // others said matters as much (no sound server, then no ALSA card).
        Close();
        const std::string cause = DiagnoseSdlAudio();
        why_ = "Cannot open the audio output: " + cause + ".";
        if (cause != printed_)
            std::fprintf(stderr, "tavo: cannot open the audio output: %s\n", cause.c_str());
        printed_ = cause;
        return false;
    }
    printed_.clear();
    latency_ = have.samples;
    // Until the first callback the frame heard is the ring's read count:
    // what an earlier device took was heard before it closed.
    HandOver(ring.FramesRead() + have.samples, 0);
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
        // The device goes first: once this returns, the callback no longer touches the ring or
        // this object.
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

bool OutputSdl::Lost() const {
    return id_ != 0 && SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED;
}

void OutputSdl::ReleaseThreadState() {
    // SDL keeps its error text per thread and frees it by itself only for
    // threads it made.
    SDL_TLSCleanup();
}

bool OutputSdl::ClosesWhenIdle() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return !(driver && std::strcmp(driver, "disk") == 0);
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
    out->HandOver(ring.FramesRead(), SteadyNanoseconds());
}

void OutputSdl::HandOver(int64_t read, int64_t at) {
    const uint32_t seq = handOverSeq_.load(std::memory_order_relaxed);
    handOverSeq_.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    handOverRead_.store(read, std::memory_order_relaxed);
    handOverAt_.store(at, std::memory_order_relaxed);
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
    const int64_t latency = LatencyFrames();
    if (at == 0)  // nothing handed over yet
        return read - latency;
    // Clamped before scaling, so that a device stalled for days cannot overflow.
    const int64_t elapsed = std::clamp<int64_t>(SteadyNanoseconds() - at, 0, 1'000'000'000);
    const int64_t played = elapsed * rate_.load(std::memory_order_relaxed) / 1'000'000'000;
    return read - latency + std::min(played, latency);
}

}  // namespace tavo::audio

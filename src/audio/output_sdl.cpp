#include "audio/output_sdl.h"

#include <cstdio>
#include <cstring>

namespace tavo::audio {

namespace {
// SDL would otherwise catch SIGINT and SIGTERM for an event queue that the
// library never reads, and the process could not be ended by a signal.
bool InitAudioSubsystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    std::fprintf(stderr, "tavo: no audio: %s\n", SDL_GetError());
    return false;
}

// Holds SDL's audio subsystem open for the lifetime of the object.
class AudioSubsystem {
  public:
    AudioSubsystem() : ok_(InitAudioSubsystem()) {}
    ~AudioSubsystem() {
        if (ok_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok() const { return ok_; }

  private:
    bool ok_;
};
}  // namespace

OutputSdl::~OutputSdl() {
    Close();
}

bool OutputSdl::DeviceExists(int device) {
    AudioSubsystem sdl;
    if (!sdl.ok() || device < 1)
        return false;
    if (device == 1)
        return true;
    return device - 2 < SDL_GetNumAudioDevices(0);
}

bool OutputSdl::CanOpenCapture() {
    AudioSubsystem sdl;
    if (!sdl.ok())
        return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (id == 0) {
        std::fprintf(stderr, "tavo: cannot open the recording device: %s\n", SDL_GetError());
        return false;
    }
    SDL_CloseAudioDevice(id);
    return true;
}

bool OutputSdl::Open(SampleRing& ring, int rate) {
    Close();
    if (!InitAudioSubsystem())
        return false;
    subsystem_ = true;
    const char* name = nullptr;
    if (device_ >= 2) {
        name = SDL_GetAudioDeviceName(device_ - 2, 0);
        if (!name) {
            Close();
            return false;
        }
    }
    ring_ = &ring;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(ring.Channels());
    want.samples = 1024;
    want.callback = &OutputSdl::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    id_ = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (id_ == 0) {
        std::fprintf(stderr, "tavo: cannot open the audio output: %s\n", SDL_GetError());
        Close();
        return false;
    }
    latency_ = have.samples;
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
    const size_t channels = size_t(out->ring_->Channels());
    const size_t frames = size_t(bytes) / (channels * sizeof(float));
    float* samples = reinterpret_cast<float*>(stream);
    const size_t got = out->ring_->Read(samples, frames);
    if (got < frames)
        std::memset(samples + got * channels, 0, (frames - got) * channels * sizeof(float));
}

}  // namespace tavo::audio

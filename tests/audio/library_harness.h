#pragma once
// The real audio library on a hand-stepped output, for deterministic tests of
// what it plays.

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_library_impl.h"
#include "audio/output_manual.h"

namespace tavo::testing {

class LibraryHarness {
  public:
    LibraryHarness() {
        library_ = std::make_unique<audio::FfmpegAudioLibrary>([this](int) {
            auto out = std::make_unique<audio::OutputManual>();
            output_ = out.get();
            return out;
        });
    }
    audio::FfmpegAudioLibrary& lib() { return *library_; }
    bool Init(audio::DWORD freq = 44100) { return library_->Init(0, freq, 0, nullptr); }
    // Plays `frames` output frames and returns them (stereo, interleaved).
    std::vector<float> Consume(size_t frames) { return output_->Consume(frames); }
    // The same, with the mixer keeping up as it does for a real-time device.
    std::vector<float> ConsumeAsDevice(size_t frames) { return output_->ConsumeAsDevice(frames); }
    // Waits until the mixer has `frames` frames ready beyond what was heard.
    bool WaitForReady(size_t frames) { return output_->WaitForReady(frames); }

  private:
    std::unique_ptr<audio::FfmpegAudioLibrary> library_;
    audio::OutputManual* output_ = nullptr;
};

// Root mean square of one channel (0 left, 1 right) of stereo frames.
double Rms(const std::vector<float>& stereo, int channel);

// A two-second chirp in the format of `ext` (".mp1": kChirpMp1Frames frames
// written by hand).
inline constexpr int kChirpMp1Frames = 230;
std::string ChirpFixture(const std::string& ext);
// Every frame of `path` decoded at once (stereo files), for comparing with
// what the library plays.
std::vector<float> DecodeWhole(const std::string& path);

// The nine formats the player opens.
inline const char* const kAllFormats[] = {".mp3", ".mp1", ".mp2", ".wav", ".ogg",
                                          ".wma", ".mp4", ".aac", ".m4a"};

}  // namespace tavo::testing

#pragma once
// Fills a module's audio fields (sample rate, channels, spectrum, waveform)
// from what is heard now on a channel of the audio library.
//
// Spectrum bin i covers i * (rate / 2) / 576 Hz; its byte is the magnitude of
// a Hann-windowed 1024-point transform on a square-root scale (a full-scale
// sine reads about 255 at its frequency). Waveform bytes are the latest 576
// samples as signed 8-bit values. A module asking for one channel gets the
// mono mix; a mono stream fills both channels alike.
//
// All buffers are made by the constructor; Fill does not allocate. One
// instance belongs to one thread.

#include <array>
#include <vector>

#include "audio/audio_library.h"
#include "audio/dsp/spectrum_analyzer.h"
#include "winamp_vis.h"

namespace tavo::vislib {

class ModuleFeed {
  public:
    static constexpr int kMaxChannels = 8;

    explicit ModuleFeed(audio::AudioLibrary& audio);

    // `channel` 0 or not playing: silence, with the last known rate and
    // channel count.
    void Fill(audio::DWORD channel, bool playing, winampVisModule& module);

  private:
    using Frames = std::array<float, audio::dsp::SpectrumAnalyzer::kFrames>;
    using Magnitudes = std::array<float, audio::dsp::SpectrumAnalyzer::kBins>;

    void Silence(winampVisModule& module);
    // Splits the interleaved frames into left (or mono) and right.
    void Split(int channels);
    static void FillSpectrum(const Magnitudes& magnitudes, unsigned char* bins);
    static void FillWaveform(const Frames& samples, unsigned char* bytes);

    audio::AudioLibrary& audio_;
    audio::dsp::SpectrumAnalyzer analyzer_;
    std::vector<float> interleaved_;
    std::array<Frames, 3> split_{};  // left, right, mono mix
    std::array<Magnitudes, 3> magnitudes_{};
    int rate_ = 44100;
    int channels_ = 2;
};

}  // namespace tavo::vislib

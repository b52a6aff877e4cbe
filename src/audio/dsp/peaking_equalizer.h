#pragma once
// The peaking equalizer effect (FX_BFX_PEAKEQ) of one stream: up to ten bands,
// each a peaking biquad, applied in series to interleaved float samples.
//
// THREADS. SetBand and GetBand may be called from any thread while the mixer
// runs Process; they never make the mixer wait. Process runs on the mixer
// thread only: at the start of each call it tries the parameters' lock and
// picks up the bands changed since, or keeps its bands when a writer holds
// the lock just then. It never allocates, waits or blocks.
//
// A changed band glides from its old to its new coefficients over about
// 10 ms, so gain moves make no click. A band at 0 dB (or never set) is not
// computed at all: samples pass through it unchanged.

#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/audio_library.h"
#include "audio/dsp/biquad_coefficients.h"
#include "audio/dsp/peak_eq_parameters.h"

namespace tavo::audio::dsp {

class PeakingEqualizer {
  public:
    static constexpr int kMaxBands = 10;
    static constexpr int kMaxChannels = 8;

    // channels is clamped into 1 ... kMaxChannels.
    PeakingEqualizer(int sampleRate, int channels);

    PeakingEqualizer(const PeakingEqualizer&) = delete;
    PeakingEqualizer& operator=(const PeakingEqualizer&) = delete;

    // Any thread. Sets the band params.lBand (0 ... kMaxBands - 1); false when
    // the band number is out of range. fCenter in Hz, fGain in dB, fQ when it
    // is above 0 else fBandwidth in octaves, lChannel a mask of channels
    // (bit i for channel i; BFX_CHANALL for all).
    bool SetBand(const BFX_PEAKEQ& params);
    // Any thread. Fills the band named by params.lBand with its last set
    // parameters (a never-set band reads as BFX_PEAKEQ{} with that lBand);
    // false when the band number is out of range.
    bool GetBand(BFX_PEAKEQ& params) const;

    // Mixer thread. frames frames of Channels() interleaved samples, in place.
    void Process(float* interleaved, std::size_t frames);
    // Mixer thread. Forgets the filter history (e.g. after a seek).
    void Reset();

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

  private:
    struct ChannelState {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    struct Band {
        BiquadCoefficients current;
        BiquadCoefficients target;
        BiquadCoefficients step;  // per-frame increment while gliding
        std::size_t glideFramesLeft = 0;
        int32_t channelMask = BFX_CHANALL;
        std::array<ChannelState, kMaxChannels> state{};
    };

    void PickUpChanges();
    void ProcessBand(Band& band, float* interleaved, std::size_t frames);
    void FollowInput(Band& band, const float* interleaved, std::size_t frames);

    int sampleRate_;
    int channels_;
    std::size_t glideFrames_;
    PeakEqParameters<kMaxBands> parameters_;
    // Mixer thread only: what it has read of parameters_.
    std::array<uint32_t, kMaxBands> seenVersions_{};
    std::array<BFX_PEAKEQ, kMaxBands> read_{};
    std::array<bool, kMaxBands> changed_{};
    std::array<Band, kMaxBands> bands_;
};

}  // namespace tavo::audio::dsp

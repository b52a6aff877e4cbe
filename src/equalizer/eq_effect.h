#pragma once
// The peaking-equalizer effect the window switches: the handle returned by the
// last switch-on (0 before the first) and one parameter record reused for
// every call. The effect stays on the stream it was attached to; calls on a
// removed effect or a freed stream change nothing.

#include "audio/audio_library.h"

namespace tavo::equalizer {

class EqEffect {
  public:
    static constexpr float kBandwidthOctaves = 2.5f;

    explicit EqEffect(audio::AudioLibrary& audio) : audio_(audio) {}

    // Attaches a new effect to `stream` and sets all ten bands flat at their
    // centres, on all channels. With no stream the handle becomes 0.
    void Enable(audio::HSTREAM stream);
    // Removes the effect from `stream`; nothing when it is not that stream's.
    void Remove(audio::HSTREAM stream);
    // Gain 15 - `sliderPosition` dB for `band`; its centre, bandwidth and
    // channels are read back from the effect first and kept.
    void SetBandGain(int band, int sliderPosition);

    audio::HFX EqFx() const { return eqFx_; }
    const audio::BFX_PEAKEQ& EqParams() const { return eqParams_; }

  private:
    audio::AudioLibrary& audio_;
    audio::HFX eqFx_ = 0;
    audio::BFX_PEAKEQ eqParams_;
};

}  // namespace tavo::equalizer

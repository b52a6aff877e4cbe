#pragma once
// The de-click ramp of hard starts and stops: a raised-cosine gain from
// silence to full (Rise) or from full to silence (Fall) over about 5 ms. Its
// slope is zero at both ends, so a signal cut anywhere in its waveform rises
// or falls without a step steeper than the signal's own.
//
// Not thread-safe: the owner serialises every call (the stream's lock).

#include <cstddef>

namespace tavo::audio::dsp {

class EdgeRamp {
  public:
    static constexpr double kSeconds = 0.005;

    explicit EdgeRamp(int sampleRate);

    std::size_t Frames() const { return frames_; }
    // The next frames processed rise from silence.
    void Rise() { rising_ = true, done_ = 0; }
    // The next frames processed fall to silence; frames after the fall are zero.
    void Fall() { rising_ = false, done_ = 0; }
    // Full gain from here on, without a ramp.
    void Hold() { rising_ = true, done_ = frames_; }
    bool Ramping() const { return done_ < frames_; }

    // Multiplies `frames` frames of `channels` interleaved samples in place.
    void Process(float* interleaved, std::size_t frames, int channels);

  private:
    float Gain(std::size_t step) const;

    std::size_t frames_;
    std::size_t done_;
    bool rising_ = true;
};

}  // namespace tavo::audio::dsp

#pragma once
// A gain that glides linearly to its target, so that volume steps make no
// zipper noise. Each change of target is reached in RampFrames() frames
// (about 5 ms); a target changed during a glide starts a new glide from where
// the gain is.
//
// THREADS. SetTarget, Target and Current may be called from any thread.
// Process and JumpToTarget run on the mixer thread only and never allocate,
// lock or block.

#include <atomic>
#include <cstddef>

namespace tavo::audio::dsp {

class VolumeRamp {
  public:
    static constexpr double kRampSeconds = 0.005;

    explicit VolumeRamp(int sampleRate, float initialGain = 1.0f);

    VolumeRamp(const VolumeRamp&) = delete;
    VolumeRamp& operator=(const VolumeRamp&) = delete;

    // Any thread.
    void SetTarget(float gain);
    float Target() const { return target_.load(std::memory_order_relaxed); }
    // Any thread: the gain reached by the end of the last Process call.
    float Current() const { return published_.load(std::memory_order_relaxed); }

    // Mixer thread. Multiplies frames frames of channels interleaved samples
    // by the gliding gain, in place.
    void Process(float* interleaved, std::size_t frames, int channels);
    // Mixer thread. Sets the gain to the target at once (a stream that starts
    // playing has nothing to glide from).
    void JumpToTarget();
    // Mixer thread. True while the gain has not reached the target.
    bool IsGliding() const;

    std::size_t RampFrames() const { return rampFrames_; }

  private:
    std::size_t rampFrames_;
    std::atomic<float> target_;
    std::atomic<float> published_;
    // Mixer thread only.
    double current_;
    float glideTarget_;
    double step_ = 0.0;
    std::size_t framesLeft_ = 0;
};

}  // namespace tavo::audio::dsp

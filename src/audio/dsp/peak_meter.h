#pragma once
// The ChannelGetLevel meter: the peak of each side over the last ~20 ms.
//
// Levels are 0 ... 32768 (full scale). With more than one channel, even
// channels (0, 2, ...) count for the left side and odd ones for the right;
// a mono stream reports its one channel on both sides.

#include <cstddef>
#include <cstdint>

namespace tavo::audio::dsp {

struct PeakLevels {
    uint32_t left = 0;
    uint32_t right = 0;
};

// Left level in the low 16 bits, right in the high 16 bits (each clamped to
// 32768, which does not fit 15 bits but does fit 16).
uint32_t PackLevel(uint32_t left, uint32_t right);

class PeakMeter {
  public:
    static constexpr double kWindowSeconds = 0.020;
    static constexpr uint32_t kFullScale = 32768;

    // channels is clamped to at least 1.
    PeakMeter(int sampleRate, int channels);

    // Frames in the measuring window: 20 ms at the sample rate, at least 1.
    std::size_t WindowFrames() const { return windowFrames_; }
    int Channels() const { return channels_; }

    // Peaks over the last min(frames, WindowFrames()) of the given frames
    // (the newest frames at the end). Never allocates.
    PeakLevels Measure(const float* interleaved, std::size_t frames) const;
    PeakLevels Measure(const int16_t* interleaved, std::size_t frames) const;

  private:
    int channels_;
    std::size_t windowFrames_;
};

}  // namespace tavo::audio::dsp

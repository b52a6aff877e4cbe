#pragma once
// The DATA_FFT1024 transform: 512 magnitudes of a Hann-windowed 1024-point
// real FFT of the mono mix of 1024 interleaved frames.
//
// Scale: magnitude = |X[k]| * 2 / sum(window), so a full-scale sine whose
// frequency falls on bin k reads 1.0 there (a little less between bins, down
// to about 0.85 halfway). Bin k covers k * rate / 1024 Hz.
//
// All buffers are allocated by the constructor; Compute never allocates. One
// instance must not be used by two threads at once.

#include <array>
#include <cstddef>
#include <memory>

extern "C" {
#include <libavutil/tx.h>
}

namespace tavo::audio::dsp {

class SpectrumAnalyzer {
  public:
    static constexpr int kFrames = 1024;
    static constexpr int kBins = 512;

    SpectrumAnalyzer();

    // False when FFmpeg could not set up the transform; Compute then writes
    // zeros.
    bool IsValid() const { return context_ && input_ && output_; }

    // interleaved: kFrames frames of channels samples (-1 ... 1); channels at
    // least 1. Writes kBins magnitudes to magnitudes.
    void Compute(const float* interleaved, int channels, float* magnitudes);

  private:
    struct ContextDeleter {
        void operator()(AVTXContext* context) const { av_tx_uninit(&context); }
    };
    struct BufferDeleter {
        void operator()(void* buffer) const;
    };

    std::unique_ptr<AVTXContext, ContextDeleter> context_;
    av_tx_fn transform_ = nullptr;
    std::array<float, kFrames> window_{};
    float scale_ = 0.0f;                                       // 2 / sum(window)
    std::unique_ptr<float[], BufferDeleter> input_;            // kFrames, SIMD-aligned
    std::unique_ptr<AVComplexFloat[], BufferDeleter> output_;  // kFrames / 2 + 1
};

}  // namespace tavo::audio::dsp

#pragma once
// Test signals and measurements on interleaved float buffers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace tavo::audio::dsp::testing {

// frames frames of a sine of the given frequency on every channel.
inline std::vector<float> Sine(std::size_t frames, int channels, double frequency,
                               double sampleRate, double amplitude, std::size_t firstFrame = 0) {
    std::vector<float> out(frames * channels);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n + firstFrame) / sampleRate;
        const float v =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
        for (int ch = 0; ch < channels; ++ch) {
            out[n * channels + ch] = v;
        }
    }
    return out;
}

inline std::vector<float> Noise(std::size_t samples, double amplitude, unsigned seed = 7) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(static_cast<float>(-amplitude),
                                                       static_cast<float>(amplitude));
    std::vector<float> out(samples);
    for (float& v : out) {
        v = distribution(generator);
    }
    return out;
}

// Largest |sample| of one channel over frames [begin, end).
inline double PeakOf(const std::vector<float>& buffer, int channels, int channel, std::size_t begin,
                     std::size_t end) {
    double peak = 0.0;
    for (std::size_t n = begin; n < end; ++n) {
        peak = std::max(peak, std::fabs(static_cast<double>(buffer[n * channels + channel])));
    }
    return peak;
}

// Largest |x[n] - 2 x[n-1] + x[n-2]| of one channel: small for a smooth low
// tone, large at any kink or jump.
inline double MaxBend(const std::vector<float>& buffer, int channels, int channel) {
    double bend = 0.0;
    const std::size_t frames = buffer.size() / channels;
    for (std::size_t n = 2; n < frames; ++n) {
        const double x0 = buffer[n * channels + channel];
        const double x1 = buffer[(n - 1) * channels + channel];
        const double x2 = buffer[(n - 2) * channels + channel];
        bend = std::max(bend, std::fabs(x0 - 2.0 * x1 + x2));
    }
    return bend;
}

}  // namespace tavo::audio::dsp::testing

#pragma once
// Reads what the SDL disk audio driver recorded (32-bit float, stereo,
// 44100 Hz) and measures single tones in it.

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <vector>

namespace tavo::testing {

inline constexpr int kRecordRate = 44100;

// The left channel of a recording.
inline std::vector<float> LeftChannel(const QByteArray& raw) {
    const size_t frames = size_t(raw.size()) / (2 * sizeof(float));
    std::vector<float> left(frames);
    for (size_t i = 0; i < frames; ++i) {
        std::memcpy(&left[i], raw.constData() + i * 2 * sizeof(float), sizeof(float));
    }
    return left;
}

// Amplitude of the `freq` component in samples [begin, begin + count):
// about A for a sine of amplitude A at that frequency.
inline double ToneAmplitude(const std::vector<float>& samples, size_t begin, size_t count,
                            double freq) {
    const double w = 2.0 * M_PI * freq / kRecordRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = begin; i < begin + count && i < samples.size(); ++i) {
        const double s0 = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(count);
}

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// Amplitude of `freq` in the last whole 100 ms window of a recording; 0
// before there is one.
inline double LastWindow(const std::vector<float>& samples, double freq) {
    constexpr size_t kWindow = kRecordRate / 10;
    if (samples.size() < kWindow) {
        return 0.0;
    }
    const size_t begin = (samples.size() / kWindow - 1) * kWindow;
    return ToneAmplitude(samples, begin, kWindow, freq);
}

// Start indices of the 100 ms windows in which every tone of `freqs` reaches
// `minimum`.
inline std::vector<size_t> WindowsWith(const std::vector<float>& samples,
                                       const std::vector<double>& freqs, double minimum) {
    constexpr size_t kWindow = kRecordRate / 10;
    std::vector<size_t> found;
    for (size_t begin = 0; begin + kWindow <= samples.size(); begin += kWindow) {
        bool all = true;
        for (double f : freqs) {
            all = all && ToneAmplitude(samples, begin, kWindow, f) >= minimum;
        }
        if (all) {
            found.push_back(begin);
        }
    }
    return found;
}

}  // namespace tavo::testing

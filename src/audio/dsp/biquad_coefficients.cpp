#include "audio/dsp/biquad_coefficients.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo::audio::dsp {

namespace {

// The octave width is warped by w0 / sin(w0), which grows without bound as the
// centre nears Nyquist; past this alpha the band already lifts the whole
// spectrum, and a larger one would only push the poles onto the unit circle.
constexpr double kMaxAlpha = 1000.0;

bool AllFinite(const BiquadCoefficients& c) {
    return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) &&
           std::isfinite(c.a1) && std::isfinite(c.a2);
}

}  // namespace

BiquadCoefficients PeakingCoefficients(double sampleRate, double centerHz, double gainDb,
                                       double bandwidthOctaves, double q) {
    if (!(sampleRate > 0.0) || !std::isfinite(centerHz) || !std::isfinite(gainDb) ||
        gainDb == 0.0) {
        return BiquadCoefficients::Identity();
    }
    const double center = std::clamp(centerHz, 1.0, 0.49 * sampleRate);
    const double w0 = 2.0 * std::numbers::pi * center / sampleRate;
    const double sinW0 = std::sin(w0);
    const double cosW0 = std::cos(w0);

    double alpha = 0.0;
    if (q > 0.0) {
        alpha = sinW0 / (2.0 * q);
    } else if (bandwidthOctaves > 0.0) {
        alpha = sinW0 * std::sinh(std::numbers::ln2 / 2.0 * bandwidthOctaves * w0 / sinW0);
    }
    if (!(alpha > 0.0) || std::isnan(alpha)) {
        return BiquadCoefficients::Identity();
    }
    alpha = std::min(alpha, kMaxAlpha);

    const double a = std::pow(10.0, gainDb / 40.0);
    const double a0 = 1.0 + alpha / a;
    BiquadCoefficients c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * cosW0 / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = -2.0 * cosW0 / a0;
    c.a2 = (1.0 - alpha / a) / a0;
    return AllFinite(c) ? c : BiquadCoefficients::Identity();
}

}  // namespace tavo::audio::dsp

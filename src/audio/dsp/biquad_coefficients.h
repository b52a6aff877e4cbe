#pragma once
// Coefficients of one second-order section, normalised so that a0 is 1:
//   y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]

namespace tavo::audio::dsp {

struct BiquadCoefficients {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    // The section that passes its input unchanged.
    static BiquadCoefficients Identity() { return {}; }

    bool operator==(const BiquadCoefficients&) const = default;
};

// Peaking filter of the audio-EQ cookbook (Robert Bristow-Johnson): gainDb at
// centerHz, 0 dB far from it. The width is q when q > 0, otherwise
// bandwidthOctaves (measured between the -gain/2 points, with the bilinear
// transform's warping compensated). centerHz is clamped into
// [1 Hz, 0.49 * sampleRate] and the width is limited so that a centre at or
// above Nyquist stays a stable filter (such a wide band near Nyquist lifts
// nearly the whole spectrum). A gain of 0 dB, a width of 0 or non-finite input yield Identity().
BiquadCoefficients PeakingCoefficients(double sampleRate, double centerHz, double gainDb,
                                       double bandwidthOctaves, double q);

}  // namespace tavo::audio::dsp

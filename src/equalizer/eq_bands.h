#pragma once
// The ten band sliders of the equalizer window, in band order: the slider's
// component Name, its hint at creation and the band's centre frequency.

#include <array>
#include <string_view>

namespace tavo::equalizer {

struct EqBandInfo {
    std::string_view Name;
    std::string_view Hint;
    float Center;  // Hz
};

inline constexpr std::array<EqBandInfo, 10> kEqBands{{
    {"Eq1", "60 Hz", 60.0f},
    {"Eq2", "170 Hz", 170.0f},
    {"Eq3", "310 Hz", 310.0f},
    {"Eq4", "600 Hz", 600.0f},
    {"Eq5", "1 KHz", 1000.0f},
    {"Eq6", "3 KHz", 3000.0f},
    {"Eq7", "6 KHz", 6000.0f},
    {"Eq8", "12 KHz", 12000.0f},
    {"Eq9", "14 KHz", 14000.0f},
    {"Eq10", "16 KHz", 16000.0f},
}};

// Slider positions run from 0 (top, +15 dB) to 30 (bottom, -15 dB); the
// middle is flat.
inline constexpr int kBandSliderMax = 30;
inline constexpr int kBandSliderMiddle = 15;

}  // namespace tavo::equalizer

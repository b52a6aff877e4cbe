#include "audio/dsp/edge_ramp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo::audio::dsp {
namespace {

struct EdgeCase {
    const char* name;
    bool rise;
};

class EdgeRampTest : public ::testing::TestWithParam<EdgeCase> {};

// A constant 1.0 through the ramp: each output sample is the gain of its
// frame. The ramp moves one way, never jumps, and ends where it should.
TEST_P(EdgeRampTest, MovesSmoothlyBetweenSilenceAndFull) {
    EdgeRamp ramp(44100);
    ASSERT_GE(ramp.Frames(), 200u);  // a few milliseconds
    ASSERT_LE(ramp.Frames(), 441u);
    if (GetParam().rise)
        ramp.Rise();
    else
        ramp.Fall();
    const size_t frames = ramp.Frames() + 100;
    std::vector<float> gains(frames * 2, 1.0f);
    for (size_t at = 0; at < frames; at += 37)
        ramp.Process(gains.data() + at * 2, std::min<size_t>(37, frames - at), 2);
    const float direction = GetParam().rise ? 1.0f : -1.0f;
    float previous = GetParam().rise ? 0.0f : 1.0f;
    for (size_t n = 0; n < frames; ++n) {
        ASSERT_EQ(gains[n * 2], gains[n * 2 + 1]);
        const float gain = gains[n * 2];
        ASSERT_GE(direction * (gain - previous), 0.0f) << "frame " << n;
        // The steepest step of a raised cosine: pi / 2 of a linear ramp's.
        ASSERT_LE(std::fabs(gain - previous), 1.6f / float(ramp.Frames())) << "frame " << n;
        previous = gain;
    }
    EXPECT_EQ(gains[(frames - 1) * 2], GetParam().rise ? 1.0f : 0.0f);
    EXPECT_FALSE(ramp.Ramping());
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeRampTest,
                         ::testing::Values(EdgeCase{"Rise", true}, EdgeCase{"Fall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavo::audio::dsp

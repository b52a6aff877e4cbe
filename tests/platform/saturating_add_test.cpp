/*
 * Checks that adding two signed 64-bit numbers stops at the ends of the range instead of
 * overflowing, using a table of sums on and around both limits.
 */
#include "platform/saturating_add.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tavo::platform {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct AddCase {
    std::int64_t a;
    std::int64_t b;
    std::int64_t sum;
};

TEST(SaturatingAddTest, HoldsAtTheEndsOfTheRange) {
    // Opposite signs cannot overflow: kMax + kMin is exactly -1, and 5'000'000 + kMin stays above
    // kMin, so neither may be clamped.
    const AddCase cases[] = {
        {5'000'000, 2'000'000, 7'000'000},    // an ordinary forward seek
        {5'000'000, -9'000'000, -4'000'000},  // back past the start; the seek clamps to 0
        {5'000'000, kMax, kMax},              // Seek(INT64_MAX) from mid-track
        {1, kMax, kMax},
        {kMax, 1, kMax},
        {0, kMax, kMax},
        {-1, kMin, kMin},
        {5'000'000, kMin, kMin + 5'000'000},
        {kMin, -1, kMin},
        {kMax, kMin, -1},
    };
    for (const AddCase& c : cases)
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace tavo::platform
